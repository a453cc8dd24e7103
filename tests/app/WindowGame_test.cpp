#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Options.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

#if RAILLEAP_NATIVE_TESTS  // opens windows and starts the game as another program
class WindowGameTest : public testing_support::ProgramTest {
  protected:
    WindowGameTest() : ProgramTest("window") {}
    // The game with its store in the test's folder, after the shell's `prefix`.
    Run Game(const std::string& prefix, const std::string& args) {
        return RunProgram(prefix, RAILLEAP_BINARY,
                          "--data-dir " + (dir / "data").string() + " " + args);
    }
};

TEST_F(WindowGameTest, WithoutADisplayOneLineSaysHowToPlayAndHowToWatch) {
    Run r = Game("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ", "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
    EXPECT_NE(r.errors.find("desktop session"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("--headless --bot"), std::string::npos) << r.errors;
    // SDL's offscreen driver is no display either.
    r = Game("env SDL_VIDEODRIVER=offscreen ", "");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.errors.find("desktop session"), std::string::npos) << r.errors;
    // Nothing was loaded or stored on the way out.
    EXPECT_FALSE(fs::exists(dir / "data" / "analytics.jsonl"));
}

TEST_F(WindowGameTest, ScreenshotIsAPortraitPngOfTheFrameAtItsTime) {
    Run r;
    engine::Sprite picture =
        RunScreenshot("--at 0.5 --seed 4 --trace " + (dir / "trace.jsonl").string(), r);
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(picture.width, 720);
    EXPECT_EQ(picture.height, 1280);
    // The run played the same game as headless, frame for frame, up to 0.5 s.
    r = Game("", "--headless --frames 30 --seed 4 --trace " + (dir / "headless.jsonl").string());
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(Read(dir / "trace.jsonl"), Read(dir / "headless.jsonl"));

    // A file that cannot be written is an error, not a success.
    r = Game("env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ",
             "--screenshot " + (dir / "no/such/folder/x.png").string() + " --at 0");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.errors.find("cannot write"), std::string::npos) << r.errors;
}

TEST_F(WindowGameTest, WindowRunsItsFramesUnderXvfbAndCloses) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    const Run r = Game("env -u SDL_VIDEODRIVER ALSOFT_DRIVERS=null xvfb-run -a ", "--frames 20");
    EXPECT_EQ(r.status, 0) << r.out << r.errors;
    EXPECT_EQ((r.out + r.errors).find("error"), std::string::npos) << r.out << r.errors;
}
#endif

TEST(ScreenshotOptionsTest, AtNeedsAScreenshotAndAScreenshotNeedsNoStop) {
    std::string error;
    auto ok = app::Options::Parse({"--screenshot", "a.png", "--at", "2.5", "--seed", "1"}, error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->screenshot, "a.png");
    EXPECT_EQ(ok->at, 2.5);
    // --at is refused without a screenshot, when negative and when not a number. --frames is
    // refused beside --screenshot, since the picture's time already decides when the run ends. The
    // rest have an empty file name or lack their value.
    const std::vector<std::vector<std::string>> bad = {
        {"--at", "2"},
        {"--screenshot", "a.png", "--at", "-1"},
        {"--screenshot", "a.png", "--at", "soon"},
        {"--screenshot", "a.png", "--frames", "10"},
        {"--screenshot", ""},
        {"--screenshot"},
        {"--font"},
    };
    for (auto& args : bad) {
        std::string why;  // fresh for each case, so an earlier message cannot pass for this one
        EXPECT_FALSE(app::Options::Parse(args, why)) << args[0];
        EXPECT_FALSE(why.empty()) << args[0];
    }
}

}  // namespace
