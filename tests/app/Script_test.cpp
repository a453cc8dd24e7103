#include "app/Script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ScriptPlayer.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/services/EventTrace.h"

namespace app {
namespace {

using Kind = ScriptCommand::Kind;

TEST(ScriptTest, ReadsEveryCommandWithCommentsAndBlankLines) {
    std::string error;
    auto script = Script::Parse(
        "# a level, held through\n"
        "\n"
        "1.5 hold\n"
        "3 release   # let go\n"
        "4 tap 360 640\n"
        "5 click SafeArea/LevelsSection/StartButton\n"
        "5 key G\n",
        "play.txt", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands.size(), 5u);
    const auto& c = script->commands;
    EXPECT_EQ(c[0].kind, Kind::Hold);
    EXPECT_EQ(c[0].time, 1.5);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].kind, Kind::Release);
    EXPECT_EQ(c[2].kind, Kind::Tap);
    EXPECT_EQ(c[2].pixel, glm::vec2(360, 640));
    EXPECT_EQ(c[3].kind, Kind::Click);
    EXPECT_EQ(c[3].argument, "SafeArea/LevelsSection/StartButton");
    EXPECT_EQ(c[4].kind, Kind::Key);
    EXPECT_EQ(c[4].argument, "G");
}

TEST(ScriptTest, BadLinesNameTheFileAndTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"1 hold\nsoon hold\n", "s.txt:2: 'soon' is not a time in seconds"},
        {"2 hold\n1 release\n", "s.txt:2: time 1 comes before the line above it"},
        {"1 jump\n", "s.txt:1: unknown command 'jump' (hold, release, tap, click, key)"},
        {"1 tap 3\n", "s.txt:1: tap needs a pixel: tap <x> <y>"},
        {"1 tap x 4\n", "s.txt:1: tap needs a pixel: tap <x> <y>"},
        {"1 hold now\n", "s.txt:1: hold takes no arguments"},
        {"1 click\n", "s.txt:1: click needs one object path: click <path>"},
        {"1 key\n", "s.txt:1: key needs one key name: key <name>"},
        {"3\n", "s.txt:1: a time needs a command after it"},
        {"-1 hold\n", "s.txt:1: '-1' is not a time in seconds"},
        {"nan hold\n", "s.txt:1: 'nan' is not a time in seconds"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Script::Parse(c.text, "s.txt", error)) << c.text;
        EXPECT_EQ(error, c.message);
    }
    std::string error;
    EXPECT_FALSE(Script::Load("/nonexistent/script.txt", error));
    EXPECT_EQ(error, "/nonexistent/script.txt: cannot read the script");
    const std::string folder = std::filesystem::temp_directory_path().string();
    EXPECT_FALSE(Script::Load(folder, error)) << "a folder is no script";
    EXPECT_EQ(error, folder + ": cannot read the script (it is a folder)");
}

TEST(ScriptTest, PlayerFeedsEachCommandBeforeTheFrameThatReachesItsTime) {
    engine::Scene scene;
    std::string error;
    auto script = Script::Parse("0.05 hold\n0.1 click Missing/Button\n0.1 release\n", "s", error);
    ASSERT_TRUE(script);
    std::vector<std::string> trace;
    engine::EventTrace::SetSink([&](std::string_view l) { trace.emplace_back(l); });
    ScriptPlayer player(*script, [](const std::string&) { return std::nullopt; });

    std::vector<bool> held;
    for (int frame = 1; frame <= 8; ++frame) {
        player.Feed(frame / 60.0, scene.input());
        scene.Tick(1.0f / 60.0f);
        held.push_back(scene.input().held());
    }
    engine::EventTrace::SetSink(nullptr);
    // Held from frame 3 (0.05 s) until the release before frame 6 (0.1 s).
    EXPECT_EQ(held, (std::vector<bool>{false, false, true, true, true, false, false, false}));
    EXPECT_TRUE(player.finished());
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_NE(trace[1].find(R"("event":"click_missing","path":"Missing/Button","line":2)"),
              std::string::npos)
        << trace[1];
}

}  // namespace
}  // namespace app
