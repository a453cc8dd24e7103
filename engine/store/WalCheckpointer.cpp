#include "engine/store/WalCheckpointer.h"

#include <sqlite3.h>

#include <string_view>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// Pages in the log past which it is folded into the file: SQLite's own default.
constexpr int kCheckpointPages = 1000;
// A checkpoint that writes kept from folding everything in is tried again after this.
constexpr auto kCatchUpDelay = std::chrono::milliseconds(50);
// The log starts over only once the store has not written for this long, so that the
// game's next write is unlikely to wait for the lock meanwhile...
constexpr auto kQuiet = std::chrono::milliseconds(2);
// ...and until then it is looked at this often.
constexpr auto kStartOverDelay = std::chrono::milliseconds(1);

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

bool WalCheckpointer::Start(const std::string& path, std::string& error) {
    int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr);
    // Folding in syncs the log first and the file after, as the store's connection would.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error = OneLine(_db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
        sqlite3_close(_db);
        _db = nullptr;
        return false;
    }
    // Closing this connection leaves the last checkpoint to the store's, which closes last.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    _stopping = false;
    _wanted = false;
    _folded = 0;
    _lastPages = 0;
    _nextRequest = kCheckpointPages;
#ifndef __EMSCRIPTEN__
    _thread = std::thread([this] { Run(); });
#endif
    return true;
}

void WalCheckpointer::Stop() {
    if (_thread.joinable()) {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_one();
        _thread.join();
    }
    sqlite3_close(_db);
    _db = nullptr;
}

void WalCheckpointer::Committed(int pages) {
    _pages.store(pages, std::memory_order_relaxed);
    _lastCommit.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    // Asked for each time the log has grown by kCheckpointPages since it started over or
    // since the last request, not on every commit past that: writes faster than the
    // checkpoints would otherwise keep this thread syncing without a pause.
    if (pages < _lastPages) _nextRequest = kCheckpointPages;
    _lastPages = pages;
    if (pages < _nextRequest) return;
    _nextRequest = pages + kCheckpointPages;
#ifdef __EMSCRIPTEN__
    // A browser page has one thread: the log is folded in here, as SQLite itself would.
    Checkpoint();
    return;
#endif
    std::lock_guard lock(_mutex);
    _wanted = true;
    _wake.notify_one();
}

std::string WalCheckpointer::TakeFailure() {
    if (_failureTaken || !_failed.load(std::memory_order_acquire)) return "";
    std::lock_guard lock(_mutex);
    _failureTaken = true;
    return _failure;
}

void WalCheckpointer::Run() {
    std::unique_lock lock(_mutex);
    Next next = Next::Wait;
    const auto woken = [this] { return _wanted || _stopping; };
    for (;;) {
        if (next == Next::Wait)
            _wake.wait(lock, woken);
        else
            _wake.wait_for(lock, next == Next::CatchUp ? kCatchUpDelay : kStartOverDelay, woken);
        if (_stopping) return;
        const bool asked = _wanted;
        _wanted = false;
        lock.unlock();
        next = next == Next::StartOver && !asked ? StartOver() : Checkpoint();
        lock.lock();
    }
}

WalCheckpointer::Next WalCheckpointer::Checkpoint() {
    int logPages = 0, foldedPages = 0;
    // Passive: takes no lock that a write of the store needs.
    const int rc =
        sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &foldedPages);
    // Busy means another checkpoint is running; it is tried again, as a failure is.
    if (rc != SQLITE_OK) {
        if (rc != SQLITE_BUSY && !_failed.load(std::memory_order_relaxed)) {
            std::lock_guard lock(_mutex);
            _failure = OneLine(sqlite3_errmsg(_db));
            _failed.store(true, std::memory_order_release);
        }
        return Next::CatchUp;
    }
    _folded = foldedPages;
    return StartOver();
}

WalCheckpointer::Next WalCheckpointer::StartOver() {
    const int pages = _pages.load(std::memory_order_relaxed);
    if (pages < _folded) return Next::Wait;     // a write of the store started it over
    if (pages > _folded) return Next::CatchUp;  // written since: fold that in first
    const Clock::duration quiet(Clock::now().time_since_epoch().count() -
                                _lastCommit.load(std::memory_order_relaxed));
    if (quiet < kQuiet) return Next::StartOver;
    std::unique_lock writing(_writes, std::try_to_lock);
    if (!writing) return Next::StartOver;
    // The log is folded in whole and no reader needs it: this write starts it over.
    sqlite3_stmt* read = nullptr;
    std::string version = "0";
    if (sqlite3_prepare_v2(_db, "PRAGMA user_version", -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_step(read) == SQLITE_ROW)
        version = std::to_string(sqlite3_column_int64(read, 0));
    sqlite3_finalize(read);
    // A failure here leaves the log as it is; the store's next write starts it over.
    sqlite3_exec(_db, ("PRAGMA user_version = " + version).c_str(), nullptr, nullptr, nullptr);
    return Next::Wait;
}

}  // namespace engine
