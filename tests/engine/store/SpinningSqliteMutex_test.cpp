/*
 * Drives the mutex table made for SQLite directly through its function pointers, without a
 * database. The tests check that one thread at a time gets in, that recursive mutexes count their
 * entries, and that static ones are shared by number. Mutexes of the fast and recursive types are
 * freed by the test that allocated them; static ones are not.
 */
#include "engine/store/SpinningSqliteMutex.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <thread>
#include <vector>

#if RAILLEAP_NATIVE_TESTS  // starts threads
namespace engine {
namespace {

const sqlite3_mutex_methods& M() {
    return SpinningSqliteMutexMethods();
}

TEST(SpinningSqliteMutexTest, KeepsOutOtherThreadsUnderContention) {
    sqlite3_mutex* m = M().xMutexAlloc(SQLITE_MUTEX_FAST);
    ASSERT_NE(m, nullptr);
    // Short holds, as SQLite's, so most entries spin and some sleep.
    constexpr int kThreads = 4, kRounds = 20'000;
    // A plain long on purpose: without mutual exclusion, increments from several threads could be
    // lost and the total would fall short of 80,000.
    long counter = 0;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                M().xMutexEnter(m);
                // The count before entering has to be 0; anything else means another thread is
                // inside as well.
                if (inside.fetch_add(1) != 0) overlapped = true;
                ++counter;
                inside.fetch_sub(1);
                M().xMutexLeave(m);
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(counter, long{kThreads} * kRounds);
    M().xMutexFree(m);
}

TEST(SpinningSqliteMutexTest, RecursiveOnesReenterAndTryFailsWhileAnotherThreadHolds) {
    for (int type : {SQLITE_MUTEX_FAST, SQLITE_MUTEX_RECURSIVE}) {
        SCOPED_TRACE(type);
        sqlite3_mutex* m = M().xMutexAlloc(type);
        ASSERT_NE(m, nullptr);
        M().xMutexEnter(m);
        // Enter, try and enter make three holds, and two leaves take it back to one, so the mutex
        // is still held for the check below, as the fast one is.
        if (type == SQLITE_MUTEX_RECURSIVE) {
            EXPECT_EQ(M().xMutexTry(m), SQLITE_OK);
            M().xMutexEnter(m);
            M().xMutexLeave(m);
            M().xMutexLeave(m);
        }
        int tried = -1;
        // Tried from another thread, since the owner of a recursive mutex would simply get in
        // again.
        std::thread([&] { tried = M().xMutexTry(m); }).join();
        EXPECT_EQ(tried, SQLITE_BUSY);
        M().xMutexLeave(m);
        std::thread([&] {
            tried = M().xMutexTry(m);
            // A mutex has to be left by the thread that entered it, and before it is freed.
            if (tried == SQLITE_OK) M().xMutexLeave(m);
        }).join();
        EXPECT_EQ(tried, SQLITE_OK);
        M().xMutexFree(m);
    }
}

TEST(SpinningSqliteMutexTest, StaticOnesAreOnePerNumber) {
    EXPECT_EQ(M().xMutexAlloc(SQLITE_MUTEX_STATIC_MAIN), M().xMutexAlloc(SQLITE_MUTEX_STATIC_MAIN));
    EXPECT_EQ(M().xMutexAlloc(SQLITE_MUTEX_STATIC_VFS3), M().xMutexAlloc(SQLITE_MUTEX_STATIC_VFS3));
    EXPECT_NE(M().xMutexAlloc(SQLITE_MUTEX_STATIC_MAIN), M().xMutexAlloc(SQLITE_MUTEX_STATIC_MEM));
    // One past the highest static number is no valid type, so there is no mutex to hand out.
    EXPECT_EQ(M().xMutexAlloc(SQLITE_MUTEX_STATIC_VFS3 + 1), nullptr);
}

}  // namespace
}  // namespace engine
#endif
