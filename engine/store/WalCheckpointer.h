#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

// Folds a store's write-ahead log into its file on a thread and a connection of its own,
// so that no write of the game waits for a checkpoint and its disk syncs. The store's own
// connection never checkpoints; it tells this one how long the log is after each commit.
//
// The first write into a log that starts over syncs the log's header, so this thread also
// makes that write (a header field rewritten with its own value) once the log is folded
// in and the game is not writing. Internal to engine/store.
class WalCheckpointer {
  public:
    WalCheckpointer() = default;
    ~WalCheckpointer() { Stop(); }
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Opens the second connection on the store file and starts the thread. False, with a
    // one-line reason in `error`, when the connection cannot be opened.
    bool Start(const std::string& path, std::string& error);
    // Waits for the work under way, then ends the thread and closes its connection.
    void Stop();

    // Held by the store around each of its writes, so that this thread's own write never
    // runs into one (it only takes the lock when free).
    std::mutex& writes() { return _writes; }
    // After every commit of the store's connection, with the log's length in pages.
    void Committed(int pages);
    // Why folding the log failed, the first time it does; empty otherwise.
    std::string TakeFailure();

  private:
    enum class Next { Wait, CatchUp, StartOver };
    void Run();
    Next Checkpoint();
    Next StartOver();

    sqlite3* _db = nullptr;
    std::thread _thread;
    std::mutex _writes;
    std::mutex _mutex;  // guards the request, the stop and the failure text
    std::condition_variable _wake;
    bool _wanted = false;
    bool _stopping = false;
    std::string _failure;
    std::atomic<bool> _failed{false};
    // Written by the store's thread, read by this one.
    std::atomic<int> _pages{0};
    std::atomic<std::chrono::steady_clock::rep> _lastCommit{0};
    // This thread only: the log's length in pages that the last checkpoint folded in.
    int _folded = 0;
    // The store's thread only.
    bool _failureTaken = false;
    int _lastPages = 0;
    int _nextRequest = 0;
};

}  // namespace engine
