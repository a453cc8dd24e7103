#include "engine/store/OpenPlayerStore.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "StoreTestSupport.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using store_testing::LogCapture;
using store_testing::TempDir;

unsigned ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Sets an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { _old ? ::setenv(_name, _old->c_str(), 1) : ::unsetenv(_name); }

  private:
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
    fs::permissions(dir / "shared", fs::perms(0755));
    std::string error;
    ASSERT_TRUE(DataDirectory::Create(dir / "shared/new/railleap", error)) << error;
    EXPECT_EQ(ModeOf(dir / "shared"), 0755u);
    EXPECT_EQ(ModeOf(dir / "shared/new"), 0700u);
    EXPECT_EQ(ModeOf(dir / "shared/new/railleap"), 0700u);
    EXPECT_TRUE(DataDirectory::Create(dir / "shared/new/railleap", error)) << error;
}

TEST(OpenPlayerStoreTest, AWritableFolderGivesAStoreThatLastsAcrossRuns) {
    TempDir dir;
    LogCapture log;
    const std::string dataDir = dir / "a/b";
    {
        auto store = OpenPlayerStore(dataDir);
        EXPECT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
        store->SetInt("level", 3);
    }
    EXPECT_TRUE(fs::is_regular_file(fs::path(dataDir) / kPlayerStoreFile));
    EXPECT_EQ(OpenPlayerStore(dataDir)->GetInt("level"), 3);
    EXPECT_TRUE(log.messages.empty());
}

TEST(OpenPlayerStoreTest, WithoutTheOptionTheXdgFolderIsUsed) {
    TempDir dir;
    ScopedEnv xdg("XDG_DATA_HOME", dir.path().c_str());
    OpenPlayerStore(DataDirectory::Resolve("", "Game"))->SetInt("coin", 9);
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "Game" / kPlayerStoreFile));
    EXPECT_EQ(ModeOf(dir / "Game"), 0700u);
}

// Root writes through permission bits, so these places fail for every user.
TEST(OpenPlayerStoreTest, AnUnwritableFolderPlaysOnInMemoryAndSaysSo) {
    TempDir dir;
    std::ofstream(dir / "file") << "a regular file";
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
        EXPECT_EQ(log.messages[0].find('\n'), std::string::npos);
    }
    EXPECT_TRUE(fs::is_regular_file(dir / "file"));
}

}  // namespace
}  // namespace engine
