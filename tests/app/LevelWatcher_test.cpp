/*
 * Tests that level files saved while the game runs are read again, and that a bad save leaves the
 * last good template in use. The fixture builds a small resource tree on disk and makes it the
 * root; the test then saves files, calls Poll and checks both the lines it returns and what
 * Resources now loads. The order of saves matters, as each step starts from the template the
 * previous one left.
 */
#include "app/LevelWatcher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"

namespace {

namespace fs = std::filesystem;
using engine::Resources;

class LevelWatcherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Named by process id so that test programs running side by side do not share a tree.
        root = fs::temp_directory_path() / ("railleap_levelwatch_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Prefabs/Levels");
        fs::create_directories(root / "Prefabs/Train");
        std::ofstream(root / "Prefabs/Train/SafeWagon.json") << R"({"name": "SafeWagon"})";
        ASSERT_TRUE(Resources::SetRoot(root));
    }
    void TearDown() override {
        // The root is process-wide, so it is emptied before its folder goes, and later tests do
        // not inherit a deleted path.
        Resources::SetRoot({});
        fs::remove_all(root);
    }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before the next Poll.
    void Save(int n, const std::string& text) {
        std::ofstream(root / ("Prefabs/Levels/Level" + std::to_string(n) + ".json"),
                      std::ios::binary)
            << text;
    }
    // The smallest level that can be played: one person and a train of one wagon.
    static std::string Named(const std::string& name) {
        return R"({"name": ")" + name + R"(", "components": [{"type": "LevelSettings"}],
                   "children": [{"name": "P", "tag": "Player"},
                                {"name": "Train", "components": [{"type": "Train",
                                                                  "cars": [{}]}]}]})";
    }
    fs::path root;
};

TEST_F(LevelWatcherTest, ASavedTemplateReplacesTheOldOneAndAMalformedOneKeepsIt) {
    Save(1, Named("First"));
    Save(2, Named("Second"));
    ASSERT_EQ(Resources::LoadTemplate("Prefabs/Levels/Level2")->name, "Second");
    // Made after both levels are saved, so the first Poll has nothing to report.
    app::LevelWatcher watcher(2);
    EXPECT_TRUE(watcher.Poll().empty()) << "nothing saved since the watcher looked";

    Save(2, Named("Edited"));
    auto lines = watcher.Poll();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Prefabs/Levels/Level2.json read again"), std::string::npos)
        << lines[0];
    // Loading by the same path now gives the new content, so the saved file has taken the place of
    // the template loaded earlier.
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Levels/Level2")->name, "Edited");
    EXPECT_TRUE(watcher.Poll().empty()) << "a change is read once";

    // Well-formed JSON with text as the value of deathCount. The one line returned must name the
    // file and the field and say that the previous template stays.
    Save(2, R"({"name": "Broken", "components": [{"type": "LevelSettings", "deathCount": "x"}]})");
    lines = watcher.Poll();
    ASSERT_EQ(lines.size(), 1u);
    for (const char* part : {"Prefabs/Levels/Level2.json", "deathCount", "previous"})
        EXPECT_NE(lines[0].find(part), std::string::npos) << part << " in " << lines[0];
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Levels/Level2")->name, "Edited");

    // A file that is not JSON at all, or a level that cannot be played, is refused the same
    // way; the first level is untouched.
    Save(2, "{ not json");
    EXPECT_EQ(watcher.Poll().size(), 1u);
    // Reads as JSON but has neither a player nor a train, unlike the levels made by Named.
    Save(2, R"({"name": "Empty", "components": [{"type": "LevelSettings"}]})");
    lines = watcher.Poll();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Prefabs/Levels/Level2.json"), std::string::npos) << lines[0];
    // Still the last good save after three refused ones, not the template the test began with.
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Levels/Level2")->name, "Edited");
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Levels/Level1")->name, "First");
}

}  // namespace
