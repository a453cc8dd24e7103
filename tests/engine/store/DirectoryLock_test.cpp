/*
 * Exercises a folder lock from both sides: a second taker is turned away while the first holds it,
 * and odd things under the lock file's name make Take fail. Take hands back an owning object, and
 * destroying that object gives the folder up.
 */
#include "engine/store/DirectoryLock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "StoreTestSupport.h"

#if RAILLEAP_NATIVE_TESTS  // locks a folder against other processes
namespace engine {
namespace {

namespace fs = std::filesystem;
using store_testing::TempDir;

TEST(DirectoryLockTest, OneHolderAtATimeAndFreeAgainOnceItGoes) {
    TempDir dir;
    std::string error;
    auto first = DirectoryLock::Take(dir.path().string(), error);
    ASSERT_TRUE(first) << error;
    EXPECT_FALSE(DirectoryLock::Take(dir.path().string(), error));
    EXPECT_EQ(error, "another copy of the game is using " + dir.path().string());
    first.reset();
    EXPECT_TRUE(DirectoryLock::Take(dir.path().string(), error)) << error;
}

// What sits under the lock file's name is never followed or waited on.
TEST(DirectoryLockTest, SomethingElseUnderTheLockFilesNameIsRefused) {
    TempDir dir;
    const fs::path root = dir.path();
    fs::create_directories(root / "folder" / kLockFile);
    fs::create_directory(root / "fifo");
    // A plain open of a FIFO can block until another process opens the other end, so a Take that
    // waited would hang here.
    ASSERT_EQ(::mkfifo((root / "fifo" / kLockFile).c_str(), 0600), 0);
    fs::create_directory(root / "link");
    fs::create_symlink(root / "elsewhere", root / "link" / kLockFile);
    for (const char* name : {"folder", "fifo", "link"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(DirectoryLock::Take(dir / name, error));
        EXPECT_NE(error.find(dir / name), std::string::npos) << error;
    }
    // The link's target does not exist, so an open that followed it and created files would have
    // left one here.
    EXPECT_FALSE(fs::exists(dir / "elsewhere"));
}

}  // namespace
}  // namespace engine
#endif
