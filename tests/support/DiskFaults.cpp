/*
 * Puts a forwarding VFS between SQLite and the platform's own. Install registers it as the
 * default, and from then on Open places a File header in front of the real file's state and hands
 * SQLite a method table whose calls go on to the real file. Writes, truncates and syncs first ask
 * Refuse, which counts them against the limit set by Arm and lets them through, fails them or
 * kills the process. The counters are process-wide atomics, so connections on different threads
 * share one count.
 */
#include "support/DiskFaults.h"

#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <cstring>

#include "engine/store/SpinningSqliteMutex.h"

namespace testing_support {
namespace {

// While this is Off nothing is counted, so traffic before Arm and after Disarm leaves the count
// alone.
std::atomic<DiskFaults::Mode> g_mode{DiskFaults::Mode::Off};
std::atomic<int> g_nth{0};
std::atomic<int> g_writes{0};
std::atomic<bool> g_refused{false};
// The default VFS as it was before Install; non-null also marks the layer as installed.
sqlite3_vfs* g_real = nullptr;

// A file of the layer: its own header, then the real file's.
struct File {
    // Must stay the first member: SQLite holds a pointer to this base, and Real casts that pointer
    // back to File.
    sqlite3_file base;
    // Points just past this header, into the same block that SQLite allocated, so it is never
    // freed here.
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

// True when this write must not reach the disk; may not return at all.
bool Refuse() {
    // With nth 3, the first two operations pass and the third is refused, as is each later one,
    // because the test is "at least", not "equal". In Kill mode the signal cannot be caught, so
    // the process ends before the operation reaches the real file, while earlier ones have already
    // been handed to it.
    const DiskFaults::Mode mode = g_mode.load();
    if (mode == DiskFaults::Mode::Off) return false;
    const int n = ++g_writes;
    if (n < g_nth.load()) return false;
    if (mode == DiskFaults::Mode::Kill) ::raise(SIGKILL);
    g_refused = true;
    return true;
}

int Close(sqlite3_file* f) {
    // A real file without methods was never opened, so there is nothing to close. The memory
    // belongs to SQLite.
    const int rc = Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
    return rc;
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
    return Real(f)->pMethods->xRead(Real(f), p, n, o);
}
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    if (Refuse()) return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), p, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    // Counted like a write, since it changes the file too; each operation reports a failure code
    // of its own kind.
    if (Refuse()) return SQLITE_IOERR_TRUNCATE;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    // A sync takes a place in the count as well, so a chosen nth can fall between a write and its
    // flush.
    if (Refuse()) return SQLITE_IOERR_FSYNC;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // Shared memory for the WAL index goes straight through and is not counted.
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
// No memory-mapped pages: every write goes through xWrite, where it is counted.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    // Success with a null page tells SQLite that no mapping is available, and it falls back to
    // xRead.
    return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

// Version 3 is the one that includes xFetch and xUnfetch. The initialisers are positional, so they
// must keep the order of SQLite's struct.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

// SQLite passes a block of szOsFile bytes, which Install sizes for both the header and the real
// file. Zeroing the real part first means that an open which fails early leaves its methods null,
// and the layer's are then left null too.
int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    std::memset(file->real, 0, static_cast<size_t>(g_real->szOsFile));
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    // SQLite closes a file whose open failed only when its methods are set.
    file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
    (void)vfs;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return g_real->xDelete(g_real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_real->xAccess(g_real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return g_real->xFullPathname(g_real, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return g_real->xDlOpen(g_real, name);
}
void DlError(sqlite3_vfs*, int n, char* out) {
    g_real->xDlError(g_real, n, out);
}
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return g_real->xDlSym(g_real, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) {
    g_real->xDlClose(g_real, handle);
}
int Randomness(sqlite3_vfs*, int n, char* out) {
    return g_real->xRandomness(g_real, n, out);
}
int Sleep(sqlite3_vfs*, int micros) {
    return g_real->xSleep(g_real, micros);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return g_real->xCurrentTime(g_real, out);
}
int GetLastError(sqlite3_vfs*, int n, char* out) {
    return g_real->xGetLastError ? g_real->xGetLastError(g_real, n, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return g_real->xCurrentTimeInt64(g_real, out);
}

// SQLite keeps a pointer to this after registration, so it needs static lifetime.
sqlite3_vfs g_layer;

}  // namespace

void DiskFaults::Install() {
    if (g_real) return;
    // The store's own mutexes go in before SQLite starts, as the store would have them.
    engine::InstallSpinningSqliteMutex();
    sqlite3_initialize();
    // Looked up before the layer is registered; afterwards the default would be the layer itself
    // and each call would forward to itself for ever.
    g_real = sqlite3_vfs_find(nullptr);
    g_layer = sqlite3_vfs{};
    // Version 2 ends at xCurrentTimeInt64, so SQLite does not look for the system-call hooks of
    // version 3, which stay null.
    g_layer.iVersion = 2;
    g_layer.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
    g_layer.mxPathname = g_real->mxPathname;
    g_layer.zName = "railleap-disk-faults";
    g_layer.xOpen = Open;
    g_layer.xDelete = Delete;
    g_layer.xAccess = Access;
    g_layer.xFullPathname = FullPathname;
    g_layer.xDlOpen = DlOpen;
    g_layer.xDlError = DlError;
    g_layer.xDlSym = DlSym;
    g_layer.xDlClose = DlClose;
    g_layer.xRandomness = Randomness;
    g_layer.xSleep = Sleep;
    g_layer.xCurrentTime = CurrentTime;
    g_layer.xGetLastError = GetLastError;
    g_layer.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes it the default, used by connections that name no VFS.
    sqlite3_vfs_register(&g_layer, 1);
}

void DiskFaults::Arm(Mode mode, int nth) {
    g_writes = 0;
    g_refused = false;
    g_nth = nth;
    // Set last, so that when arming from Off no write is judged by the old count or the old nth.
    g_mode = mode;
}

void DiskFaults::Disarm() {
    g_mode = Mode::Off;
}

int DiskFaults::writes() {
    return g_writes.load();
}

bool DiskFaults::refused() {
    return g_refused.load();
}

}  // namespace testing_support
