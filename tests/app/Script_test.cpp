/*
 * Tests input scripts from text to playback: lines are parsed into timed commands or refused with
 * a message, and a player then feeds the commands to a scene's input frame by frame. Messages are
 * compared whole, so rewording one in the parser means changing it here too. The playback test
 * also listens to the event trace, whose sink is shared by the process and has to be taken out
 * again.
 */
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
    // Seven lines give five commands, since the comment and the blank line yield none. The last
    // two share the time 5, which is allowed, and keep their order.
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
    // Each text is paired with its whole message, which quotes the number as written and not as
    // stored. That matters for 719.99999999: floats near 720 lie about 0.00006 apart, so as a
    // float it becomes 720 and is off the screen. 1e39 is larger than a float can hold.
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
        {"0x1p2 hold\n", "s.txt:1: '0x1p2' is not a time in seconds"},
        // Taps off the 720 x 1280 screen would feed pixels nothing can be at.
        {"1 tap 720 10\n", "s.txt:1: tap 720 10 is off the screen: 0 <= x < 720, 0 <= y < 1280"},
        {"1 tap 10 1280\n", "s.txt:1: tap 10 1280 is off the screen: 0 <= x < 720, 0 <= y < 1280"},
        {"1 tap -1 10\n", "s.txt:1: tap -1 10 is off the screen: 0 <= x < 720, 0 <= y < 1280"},
        {"1 tap 1e39 10\n", "s.txt:1: tap 1e39 10 is off the screen: 0 <= x < 720, 0 <= y < 1280"},
        {"1 tap 719.99999999 5\n",
         "s.txt:1: tap 719.99999999 5 is off the screen: 0 <= x < 720, 0 <= y < 1280"},
        // Bytes from the file are escaped, not echoed raw or cut at a NUL.
        {"1 ju\x1b[2Jmp\n",
         "s.txt:1: unknown command 'ju\\x1b[2Jmp' (hold, release, tap, click, key)"},
        {"1 h\xffld\n", "s.txt:1: unknown command 'h\\xffld' (hold, release, tap, click, key)"},
        {"1 hold\n\xEF\xBB\xBF"
         "2 hold\n",
         "s.txt:2: '\\xef\\xbb\\xbf2' is not a time in seconds"},  // a mark only starts a file
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Script::Parse(c.text, "s.txt", error)) << c.text;
        EXPECT_EQ(error, c.message);
    }
    std::string error;
    // The length of 8 is given because a view made from the bare literal would end at the NUL and
    // hold just "1 ho".
    EXPECT_FALSE(Script::Parse(std::string_view("1 ho\0ld\n", 8), "s.txt", error));
    EXPECT_EQ(error, "s.txt:1: unknown command 'ho\\x00ld' (hold, release, tap, click, key)");
    EXPECT_FALSE(Script::Load("/nonexistent/script.txt", error));
    EXPECT_EQ(error, "/nonexistent/script.txt: cannot read the script (No such file or directory)");
    // This folder is sure to exist, as temp_directory_path throws when it doesn't.
    const std::string folder = std::filesystem::temp_directory_path().string();
    EXPECT_FALSE(Script::Load(folder, error)) << "a folder is no script";
    EXPECT_EQ(error, folder + ": cannot read the script (it is a folder)");
}

TEST(ScriptTest, ALeadingByteOrderMarkIsSkipped) {
    std::string error;
    // Were the mark kept, the first time would not read as a number. The lines also end in a
    // carriage return and line feed, and the return must not become part of the command word.
    auto script = Script::Parse(
        "\xEF\xBB\xBF"
        "0.5 hold\r\n1 release\r\n",
        "s.txt", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands.size(), 2u);
    EXPECT_EQ(script->commands[0].time, 0.5);
    EXPECT_EQ(script->commands[1].kind, Kind::Release);
}

TEST(ScriptTest, AScriptPastItsLimitsFailsAtOnce) {
    // "1 hold #" is 8 bytes, so 1016 more make a line of exactly 1024, the longest accepted; the
    // line feed isn't counted. One more x is refused.
    const std::string longest = "1 hold #" + std::string(Script::kMaxLineBytes - 8, 'x');
    std::string error;
    EXPECT_TRUE(Script::Parse(longest + "\n", "s.txt", error)) << error;
    EXPECT_FALSE(Script::Parse(longest + "x\n", "s.txt", error));
    EXPECT_EQ(error, "s.txt:1: the line is longer than 1024 bytes");
    // Here each line is short, but 7 bytes plus kMaxBytes line feeds exceed the limit for the
    // whole script, so the message names no line.
    EXPECT_FALSE(Script::Parse("1 hold\n" + std::string(Script::kMaxBytes, '\n'), "s.txt", error));
    EXPECT_EQ(error, "s.txt: the script is larger than 1048576 bytes");
    // A device with no end and no line feeds: read as a stream, it stops at the first line.
    if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
    EXPECT_FALSE(Script::Load("/dev/zero", error));
    EXPECT_EQ(error, "/dev/zero:1: the line is longer than 1024 bytes");
}

TEST(ScriptTest, PlayerFeedsEachCommandBeforeTheFrameThatReachesItsTime) {
    engine::Scene scene;
    std::string error;
    auto script = Script::Parse("0.05 hold\n0.1 click Missing/Button\n0.1 release\n", "s", error);
    ASSERT_TRUE(script);
    std::vector<std::string> trace;
    // The sink writes into the local trace, so it must be removed before that vector dies. An
    // ASSERT that returned early between here and the removal would leave it dangling.
    engine::EventTrace::SetSink([&](std::string_view l) { trace.emplace_back(l); });
    // This lookup finds no object for any path, which is what turns the click into a click_missing
    // event.
    ScriptPlayer player(*script, [](const std::string&) { return std::nullopt; });

    std::vector<bool> held;
    for (int frame = 1; frame <= 8; ++frame) {
        // Fed before the tick, with the time this frame will reach, so the command acts in the
        // same frame. Dividing matters too: 3 / 60.0 is the very double that 0.05 is, while a
        // running sum of sixtieths could fall just short and delay the hold by a frame.
        player.Feed(frame / 60.0, scene.input());
        scene.Tick(1.0f / 60.0f);
        held.push_back(scene.input().held());
    }
    engine::EventTrace::SetSink(nullptr);
    // Held from frame 3 (0.05 s) until the release before frame 6 (0.1 s).
    EXPECT_EQ(held, (std::vector<bool>{false, false, true, true, true, false, false, false}));
    // A click that finds nothing is used up like any other command and doesn't hold back the
    // release after it.
    EXPECT_TRUE(player.finished());
    ASSERT_EQ(trace.size(), 3u);
    // Each traced with the frame that first sees it, not the one before.
    EXPECT_EQ(trace[0], R"({"frame":3,"t":0.05,"event":"input","command":"hold","line":1})");
    EXPECT_EQ(trace[1],
              R"({"frame":6,"t":0.1,"event":"click_missing","path":"Missing/Button","line":2})");
    EXPECT_EQ(trace[2], R"({"frame":6,"t":0.1,"event":"input","command":"release","line":3})");
}

}  // namespace
}  // namespace app
