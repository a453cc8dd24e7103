#pragma once

struct sqlite3_mutex_methods;

namespace engine {

// Has SQLite lock its internal mutexes by spinning for a few microseconds before it sleeps,
// and stop counting memory under a process-wide mutex. The store's writes share SQLite's
// mutexes (the write-ahead log's index, the allocator) with the checkpoint thread, which
// holds them for microseconds; sleeping on one hands the game's thread back to the
// scheduler, and on a busy device it may not run again for milliseconds.
//
// Takes effect only before SQLite is first used in the process; false when it was already
// in use. Safe to call from any thread, any number of times. Internal to engine/store.
bool InstallSpinningSqliteMutex();
// The methods installed. Its static mutexes are ready only once SQLite has initialised them.
const sqlite3_mutex_methods& SpinningSqliteMutexMethods();

}  // namespace engine
