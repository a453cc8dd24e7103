#include "engine/store/SpinningSqliteMutex.h"

#include <pthread.h>
#include <sqlite3.h>

#include <chrono>
#include <mutex>
#include <new>

// SQLite leaves this type to whoever supplies the mutex methods.
struct sqlite3_mutex {
    pthread_mutex_t lock;
};

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// Longer than SQLite holds any of its mutexes unless the holder itself lost its CPU; past
// that, sleeping is the better use of the core.
constexpr auto kSpinFor = std::chrono::microseconds(50);

// The static mutexes SQLite asks for by number, from SQLITE_MUTEX_STATIC_MAIN on.
constexpr int kFirstStatic = SQLITE_MUTEX_STATIC_MAIN;
constexpr int kLastStatic = SQLITE_MUTEX_STATIC_VFS3;
sqlite3_mutex g_static[kLastStatic - kFirstStatic + 1];

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("yield");
#endif
}

bool Init(sqlite3_mutex* m, bool recursive) {
    pthread_mutexattr_t attr;
    if (pthread_mutexattr_init(&attr) != 0) return false;
    pthread_mutexattr_settype(&attr, recursive ? PTHREAD_MUTEX_RECURSIVE : PTHREAD_MUTEX_DEFAULT);
    const bool ok = pthread_mutex_init(&m->lock, &attr) == 0;
    pthread_mutexattr_destroy(&attr);
    return ok;
}

int MutexInit() {
    for (sqlite3_mutex& m : g_static)
        if (!Init(&m, false)) return SQLITE_NOMEM;
    return SQLITE_OK;
}

int MutexEnd() {
    for (sqlite3_mutex& m : g_static)
        pthread_mutex_destroy(&m.lock);
    return SQLITE_OK;
}

sqlite3_mutex* MutexAlloc(int type) {
    if (type >= kFirstStatic && type <= kLastStatic) return &g_static[type - kFirstStatic];
    if (type != SQLITE_MUTEX_FAST && type != SQLITE_MUTEX_RECURSIVE) return nullptr;
    auto* m = new (std::nothrow) sqlite3_mutex;
    if (m && !Init(m, type == SQLITE_MUTEX_RECURSIVE)) {
        delete m;
        return nullptr;
    }
    return m;
}

void MutexFree(sqlite3_mutex* m) {
    pthread_mutex_destroy(&m->lock);
    delete m;
}

void MutexEnter(sqlite3_mutex* m) {
    if (pthread_mutex_trylock(&m->lock) == 0) return;
    const auto until = Clock::now() + kSpinFor;
    do {
        for (int i = 0; i < 32; ++i) {
            Relax();
            if (pthread_mutex_trylock(&m->lock) == 0) return;
        }
    } while (Clock::now() < until);
    pthread_mutex_lock(&m->lock);
}

int MutexTry(sqlite3_mutex* m) {
    return pthread_mutex_trylock(&m->lock) == 0 ? SQLITE_OK : SQLITE_BUSY;
}

void MutexLeave(sqlite3_mutex* m) {
    pthread_mutex_unlock(&m->lock);
}

// Only SQLite's own debug builds ask; they cannot be answered without tracking owners.
int MutexHeld(sqlite3_mutex*) {
    return 1;
}

}  // namespace

const sqlite3_mutex_methods& SpinningSqliteMutexMethods() {
    static const sqlite3_mutex_methods methods = {
        MutexInit, MutexEnd,   MutexAlloc, MutexFree, MutexEnter,
        MutexTry,  MutexLeave, MutexHeld,  MutexHeld,
    };
    return methods;
}

bool InstallSpinningSqliteMutex() {
    static const bool installed = [] {
        // Both fail with SQLITE_MISUSE once SQLite is initialised: then it keeps its own.
        if (sqlite3_config(SQLITE_CONFIG_MUTEX, &SpinningSqliteMutexMethods()) != SQLITE_OK)
            return false;
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    return installed;
}

}  // namespace engine
