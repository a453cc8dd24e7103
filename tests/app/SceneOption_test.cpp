#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <string>

#include "app/Options.h"

#if RAILLEAP_NATIVE_TESTS  // starts the game as another program
namespace {

// Returns the exit code, or -1 when the shell can't be started or doesn't exit normally. When it
// can't be started, out keeps its old text, since it is cleared only afterwards.
int RunRailleap(const std::string& args, std::string& out) {
    std::string cmd = std::string(RAILLEAP_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    out.clear();
    while (size_t n = fread(buf, 1, sizeof buf, p))
        out.append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The refusals are an empty path, a missing path, and a scene asked for together with --bot.
TEST(SceneOption, NamesTheSceneToPlayAndNeedsAPath) {
    std::string error;
    auto o = app::Options::Parse({"--headless", "--scene", "Scenes/Sandbox"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->scene, "Scenes/Sandbox");
    // Each refusal writes its own message into a cleared string.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--scene", ""},
          {"--scene"},
          {"--headless", "--bot", "--scene", "Scenes/Sandbox"}}) {
        error.clear();
        EXPECT_FALSE(app::Options::Parse(args, error)) << args.back();
        EXPECT_NE(error.find("--scene"), std::string::npos) << error;
    }
}

// Seven seconds: the blade has cut, pieces have been cut again and the first have shrunk away.
TEST(SceneOption, TheSandboxPlaysHeadlessAndAMissingSceneFailsWithItsName) {
    std::string out;
    EXPECT_EQ(RunRailleap("--headless --scene Scenes/Sandbox --seconds 7 --seed 3", out), 0) << out;
    EXPECT_EQ(out.find("error"), std::string::npos) << out;
    // The option itself is well formed, so the run fails with 1 and not with the 2 that an unknown
    // option gives.
    EXPECT_EQ(RunRailleap("--headless --scene Scenes/NoSuchScene --frames 1", out), 1);
    EXPECT_NE(out.find("Scenes/NoSuchScene"), std::string::npos) << out;
}

}  // namespace
#endif
