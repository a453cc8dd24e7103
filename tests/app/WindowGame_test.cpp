#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Options.h"
#include "engine/assets/ImageDecoder.h"

namespace {

namespace fs = std::filesystem;

#if RAILLEAP_NATIVE_TESTS  // opens windows and starts the game as another program
int Shell(const std::string& command, std::string* out) {
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[512];
    out->clear();
    while (size_t n = fread(buf, 1, sizeof buf, p))
        out->append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class WindowGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("railleap_window_" + std::to_string(::getpid()) + "_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Game(const std::string& args) const {
        return std::string(RAILLEAP_BINARY) + " --data-dir " + (dir / "data").string() + " " + args;
    }
    fs::path dir;
};

TEST_F(WindowGameTest, WithoutADisplayOneLineSaysHowToPlayAndHowToWatch) {
    std::string out;
    EXPECT_EQ(Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + Game(""), &out), 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("desktop session"), std::string::npos) << out;
    EXPECT_NE(out.find("--headless --bot"), std::string::npos) << out;
    // SDL's offscreen driver is no display either.
    EXPECT_EQ(Shell("env SDL_VIDEODRIVER=offscreen " + Game(""), &out), 1);
    EXPECT_NE(out.find("desktop session"), std::string::npos) << out;
    // Nothing was loaded or stored on the way out.
    EXPECT_FALSE(fs::exists(dir / "data" / "analytics.jsonl"));
}

TEST_F(WindowGameTest, ScreenshotIsAPortraitPngOfTheFrameAtItsTime) {
    std::string out;
    fs::path shot = dir / "shot.png";
    ASSERT_EQ(Shell("env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " +
                        Game("--screenshot " + shot.string() + " --at 0.5 --seed 4 --trace " +
                             (dir / "trace.jsonl").string()),
                    &out),
              0)
        << out;
    std::ifstream in(shot, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    engine::Sprite picture = engine::ImageDecoder::DecodePng(bytes.str());
    EXPECT_EQ(picture.width, 720);
    EXPECT_EQ(picture.height, 1280);
    // The run played the same game as headless, frame for frame, up to 0.5 s.
    ASSERT_EQ(
        Shell(Game("--headless --frames 30 --seed 4 --trace " + (dir / "headless.jsonl").string()),
              &out),
        0)
        << out;
    auto text = [](const fs::path& p) {
        std::ifstream f(p);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    };
    EXPECT_EQ(text(dir / "trace.jsonl"), text(dir / "headless.jsonl"));

    // A file that cannot be written is an error, not a success.
    EXPECT_EQ(Shell("env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " +
                        Game("--screenshot " + (dir / "no/such/folder/x.png").string() + " --at 0"),
                    &out),
              1);
    EXPECT_NE(out.find("cannot write"), std::string::npos) << out;
}

TEST_F(WindowGameTest, WindowRunsItsFramesUnderXvfbAndCloses) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    std::string out;
    EXPECT_EQ(Shell("env -u SDL_VIDEODRIVER ALSOFT_DRIVERS=null xvfb-run -a " + Game("--frames 20"),
                    &out),
              0)
        << out;
    EXPECT_EQ(out.find("error"), std::string::npos) << out;
}
#endif

TEST(ScreenshotOptionsTest, AtNeedsAScreenshotAndAScreenshotNeedsNoStop) {
    std::string error;
    auto ok = app::Options::Parse({"--screenshot", "a.png", "--at", "2.5", "--seed", "1"}, error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->screenshot, "a.png");
    EXPECT_EQ(ok->at, 2.5);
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
