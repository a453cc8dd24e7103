/*
 * Follows the player's data folder from choosing its path, through creating it, to opening a store
 * in it. OpenPlayerStore gives a SqliteStore when the folder can be locked and written; otherwise
 * it gives a MemoryStore, filled from the saved progress where that can be read, and logs one line
 * saying progress will not be saved. The tests tell the two apart with dynamic_cast. Cases that
 * need another process or another user run in a forked child, which reports back through a pipe or
 * a string.
 */
#include "engine/store/OpenPlayerStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/DirectoryLock.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "support/InChild.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using store_testing::LogCapture;
using store_testing::TempDir;
using testing_support::InChild;

// Gives the permission bits alone: the mask 07777 drops the file type that st_mode also carries,
// so a folder made with 0700 compares equal to 0700.
unsigned ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Sets an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied, because the pointer from getenv may stop being valid once
        // setenv changes the variable.
        if (const char* old = std::getenv(name)) _old = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // A variable that was unset before is unset again, not left as an empty string.
    ~ScopedEnv() { _old ? ::setenv(_name, _old->c_str(), 1) : ::unsetenv(_name); }

  private:
    // Held as a bare pointer, so the name has to outlive this object, as a string literal does.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(DataDirectoryTest, TheOptionThenXdgThenHomeDecide) {
    struct Case {
        const char* option;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The option wins as given, even when relative. XDG counts only if it is an absolute path, and
    // its trailing slash is not doubled. Home is the last resort, and an empty result means no
    // folder could be chosen.
    const Case cases[] = {
        {"/data/here", "/xdg", "/home/ann", "/data/here"},
        {"relative/dir", nullptr, nullptr, "relative/dir"},
        {"", "/xdg", "/home/ann", "/xdg/Game"},
        {"", "/xdg/", "/home/ann", "/xdg/Game"},
        {"", "xdg-relative", "/home/ann", "/home/ann/.local/share/Game"},
        {"", "", "/home/ann", "/home/ann/.local/share/Game"},
        {"", nullptr, "/home/ann", "/home/ann/.local/share/Game"},
        {"", nullptr, "", ""},
        {"", nullptr, nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataDirectory::Resolve(c.option, "Game", c.xdg, c.home), c.expected)
            << "option '" << c.option << "' xdg " << (c.xdg ? c.xdg : "unset") << " home "
            << (c.home ? c.home : "unset");
}

TEST(DataDirectoryTest, MissingFoldersAreCreatedPrivateAndExistingOnesLeftAlone) {
    TempDir dir;
    fs::create_directory(dir / "shared");
    // Set explicitly because the mode given by create_directory depends on the process's umask.
    fs::permissions(dir / "shared", fs::perms(0755));
    std::string error;
    ASSERT_TRUE(DataDirectory::Create(dir / "shared/new/railleap", error)) << error;
    EXPECT_EQ(ModeOf(dir / "shared"), 0755u);
    EXPECT_EQ(ModeOf(dir / "shared/new"), 0700u);
    EXPECT_EQ(ModeOf(dir / "shared/new/railleap"), 0700u);
    // A folder that is already there counts as success, which each run after the first relies on.
    EXPECT_TRUE(DataDirectory::Create(dir / "shared/new/railleap", error)) << error;
}

TEST(OpenPlayerStoreTest, AWritableFolderGivesAStoreThatLastsAcrossRuns) {
    TempDir dir;
    LogCapture log;
    // Neither a nor b exists yet, so opening the store has to create both levels.
    const std::string dataDir = dir / "a/b";
    {
        // The inner scope closes the store; without that the lock would still be held and the open
        // below would fall back to memory.
        auto store = OpenPlayerStore(dataDir);
        EXPECT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
        store->SetInt("level", 3);
    }
    EXPECT_TRUE(fs::is_regular_file(fs::path(dataDir) / kPlayerStoreFile));
    // The temporary store lives to the end of this statement, so the value is read before it
    // closes.
    EXPECT_EQ(OpenPlayerStore(dataDir)->GetInt("level"), 3);
    EXPECT_TRUE(log.messages.empty());
}

TEST(OpenPlayerStoreTest, WithoutTheOptionTheXdgFolderIsUsed) {
    TempDir dir;
    // Resolve gets no folders from the caller here, so the value has to come from the environment.
    ScopedEnv xdg("XDG_DATA_HOME", dir.path().c_str());
    OpenPlayerStore(DataDirectory::Resolve("", "Game"))->SetInt("coin", 9);
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "Game" / kPlayerStoreFile));
    EXPECT_EQ(ModeOf(dir / "Game"), 0700u);
}

// Root writes through permission bits, so these places fail for every user.
TEST(OpenPlayerStoreTest, AnUnwritableFolderPlaysOnInMemoryAndSaysSo) {
    TempDir dir;
    std::ofstream(dir / "file") << "a regular file";
    // A folder takes the exact name of the store file, so the data folder itself can be used but
    // the database cannot be opened.
    fs::create_directories(dir.path() / "taken" / kPlayerStoreFile);
    const std::pair<const char*, std::string> cases[] = {
        {"a folder under a regular file", dir / "file/railleap"},
        {"the store's name taken by a folder", dir / "taken"},
    };
    for (const auto& [name, dataDir] : cases) {
        SCOPED_TRACE(name);
        LogCapture log;
        auto store = OpenPlayerStore(dataDir);
        ASSERT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
        store->SetInt("coin", 4);
        EXPECT_EQ(store->GetInt("coin"), 4);
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_NE(log.messages[0].find("progress will not be saved"), std::string::npos)
            << log.messages[0];
        EXPECT_NE(log.messages[0].find(dataDir), std::string::npos) << log.messages[0];
        // The whole report, path included, fits on one log line.
        EXPECT_EQ(log.messages[0].find('\n'), std::string::npos);
    }
    EXPECT_TRUE(fs::is_regular_file(dir / "file"));
}

#if RAILLEAP_NATIVE_TESTS  // locks, kills and forks other copies
// A second copy of the game on the same folder, here a second open in the same process
// (the lock is per open file, so they conflict as two processes would): it says so, plays
// on from the saved progress in memory and never writes over the first copy's.
TEST(OpenPlayerStoreTest, ASecondCopyOnTheFolderPlaysOnInMemoryFromTheSavedProgress) {
    TempDir dir;
    const std::string dataDir = dir / "data";
    auto first = OpenPlayerStore(dataDir);
    ASSERT_NE(dynamic_cast<SqliteStore*>(first.get()), nullptr);
    first->SetInt("coin", 30);
    first->SetText("items", "0-0,0-1");
    {
        LogCapture log;
        auto second = OpenPlayerStore(dataDir);
        ASSERT_NE(dynamic_cast<MemoryStore*>(second.get()), nullptr);
        // The log is checked before the second store is used, so the message has to come from
        // opening it.
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_EQ(log.messages[0], "store: another copy of the game is using " + dataDir +
                                       "; playing on from the saved progress, but progress "
                                       "will not be saved");
        EXPECT_EQ(second->GetInt("coin"), 30);
        EXPECT_EQ(second->GetText("items"), "0-0,0-1");
        // One key is changed and one is added, so the checks on the first store below would catch
        // both an overwritten value and a leaked new entry.
        second->SetInt("coin", 99);
        second->SetInt("level", 7);
        EXPECT_EQ(second->GetInt("coin"), 99);
        // The first copy can still save while the second is open.
        first->SetInt("coin", 31);
    }
    EXPECT_EQ(first->GetInt("coin"), 31);
    EXPECT_FALSE(first->Has("level"));
    // Destroying the store releases the folder's lock, which the next open needs.
    first.reset();
    // Once the first copy is gone, the folder is free and holds its progress only.
    LogCapture log;
    auto next = OpenPlayerStore(dataDir);
    ASSERT_NE(dynamic_cast<SqliteStore*>(next.get()), nullptr);
    EXPECT_EQ(next->GetInt("coin"), 31);
    EXPECT_FALSE(next->Has("level"));
    EXPECT_TRUE(log.messages.empty());
}

// The lock goes with the process that held it, however it ends.
TEST(OpenPlayerStoreTest, AKilledCopyLeavesTheFolderFree) {
    TempDir dir;
    const std::string dataDir = dir / "data";
    // The pipe makes the parent wait until the child holds the lock and has saved its value;
    // without it the checks could run before the child opened the store.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit or the kill, so it does not return into the test runner and
    // run the remaining tests a second time.
    if (pid == 0) {
        ::close(ready[0]);
        auto store = OpenPlayerStore(dataDir);
        store->SetInt("coin", 12);
        if (::write(ready[1], "x", 1) != 1) ::_exit(2);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent has closed its own write end, so if the child dies early this read returns 0 and
    // fails rather than blocking for good.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    {
        // The child is still paused, so the lock has to be seen as held from another process.
        std::string error;
        EXPECT_FALSE(DirectoryLock::Take(dataDir, error));
        EXPECT_EQ(error, "another copy of the game is using " + dataDir);
    }
    ::kill(pid, SIGKILL);
    // Waiting for the child makes sure it has ended, and its lock with it, before the folder is
    // opened again.
    int status = 0;
    ::waitpid(pid, &status, 0);
    LogCapture log;
    auto store = OpenPlayerStore(dataDir);
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    EXPECT_EQ(store->GetInt("coin"), 12);
    EXPECT_TRUE(log.messages.empty());
}

// Permission bits bind only other users, so the child drops root's rights first. A reader
// of the logged file needs a shared-memory file beside it, which a read-only folder (or a
// full disk) cannot give: the file is then read as unchanging.
TEST(OpenPlayerStoreTest, AReadOnlyStorePlaysOnFromTheSavedProgress) {
    // The two cases differ in the folder's mode: 0777 still lets files be made beside the store,
    // 0555 does not. Both must give the same reason in the message.
    struct Case {
        const char* what;
        fs::perms folder;
        const char* reason;
    };
    const Case cases[] = {
        {"a read-only file", fs::perms(0777), "the file is read-only"},
        {"a read-only folder", fs::perms(0555), "the file is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string dataDir = dir / "data";
        const std::string file = dataDir + "/" + kPlayerStoreFile;
        {
            auto store = OpenPlayerStore(dataDir);
            store->SetInt("coin", 44);
            store->SetInt("level", 5);
            store->SetText("player_name", "Ann");
        }
        // Closing has folded the log into the file, so the saved progress can be read from that
        // one file alone.
        ASSERT_FALSE(fs::exists(file + "-wal"));
        // The child may run as another user, who needs to pass through the temporary folder to
        // reach the data in it.
        fs::permissions(dir.path(), fs::perms(0755));
        fs::permissions(file, fs::perms(0444));
        // The lock file is the player's own, as it would be: only the store is read-only.
        fs::permissions(dataDir + "/" + kLockFile, fs::perms(0666));
        fs::permissions(dataDir, c.folder);
        // The bytes are kept so that the file can be compared once the child has finished.
        const std::string before = [&] {
            std::ifstream in(file, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();

        const std::string report = InChild(0, [&](std::string& report) {
            // The group goes first: once the user id is given up, the process no longer has the
            // right to change its group. 65534 is simply an id without root's rights.
            if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                report = "cannot drop root's rights;";
            LogCapture log;
            auto store = OpenPlayerStore(dataDir);
            if (!dynamic_cast<MemoryStore*>(store.get())) report += " not in memory;";
            if (store->GetInt("coin") != 44 || store->GetInt("level") != 5 ||
                store->GetText("player_name") != "Ann")
                report += " saved progress not read;";
            // Besides the log line, the store queues one notice meant for the player.
            if (store->TakeNotices() != std::vector<StoreNotice>{StoreNotice::CannotSave})
                report += " the player is not told;";
            store->SetInt("coin", 45);
            if (store->GetInt("coin") != 45) report += " change not kept;";
            if (log.messages.size() != 1)
                report += " not one message;";
            else
                report += log.messages[0];
        });
        // On success the report is the log message and nothing else, so an exact match also proves
        // that none of the complaints above was added.
        EXPECT_EQ(report, "store: cannot open " + file + " (" + c.reason +
                              "); playing on from the saved progress, but progress will not "
                              "be saved");
        // Files can be removed from a folder only if it is writable, so the mode is opened up
        // again for the clean-up.
        fs::permissions(dataDir, fs::perms(0777));
        const std::string after = [&] {
            std::ifstream in(file, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        EXPECT_TRUE(before == after) << "the read-only file was changed";
    }
}
#endif

}  // namespace
}  // namespace engine
