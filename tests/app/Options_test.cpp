/*
 * Tests the command line, first through the parser alone and then, where native tests are enabled,
 * through the built program. Parser tests go through the Parse helper, which returns no options on
 * a refusal and can hand back the message. Much of the file pins down strictness: number forms
 * that the C library would accept, such as leading spaces or hexadecimal, are refused here.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Options.h"

namespace {

// Lets a test leave out the error string. When one is given it is overwritten on success too, so
// it holds this call's message and not an older one.
std::optional<app::Options> Parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string e;
    auto o = app::Options::Parse(args, e);
    if (error) *error = e;
    return o;
}

TEST(OptionsTest, ParsesTheHeadlessRunOptions) {
    auto o = Parse({"--headless", "--frames", "10", "--seed", "7", "--data-dir", "/tmp/x",
                    "--script", "s.txt", "--trace", "t.jsonl", "--resources", "res"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 10);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->dataDir, "/tmp/x");
    EXPECT_EQ(o->script, "s.txt");
    EXPECT_EQ(o->trace, "t.jsonl");
    EXPECT_EQ(o->resources, "res");
    auto s = Parse({"--seconds", "2.5"});
    ASSERT_TRUE(s);
    // An optional value, so it is dereferenced; 2.5 has an exact binary form.
    EXPECT_DOUBLE_EQ(*s->seconds, 2.5);
}

TEST(OptionsTest, RejectsBadOptionsWithAOneLineMessage) {
    // Covers an unknown option, a missing value, values of the wrong kind or sign, and an empty
    // file name.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},          {"--frames"},        {"--frames", "ten"}, {"--frames", "-1"},
        {"--seconds", "nan"}, {"--seconds", "1s"}, {"--seed", "x"},     {"--script", ""}};
    for (auto& args : bad) {
        std::string error;
        EXPECT_FALSE(Parse(args, &error)) << args[0];
        EXPECT_FALSE(error.empty());
        // The message has to stay on a single line.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(OptionsTest, SecondsAreReadAsStrictlyAsFrames) {
    for (const char* good : {"0", "2.5", "1e2", "0.016"})
        EXPECT_TRUE(Parse({"--seconds", good})) << good;
    // Several of these are forms strtod reads: spaces in front, a plus sign, hexadecimal, inf and
    // nan. 1e400 is too large for a double, and -0 is refused although it equals zero.
    for (const char* bad : {" 1", "1 ", "+1", "-0", "-1", "0x1p3", "0x10", "inf", "infinity", "nan",
                            "1e400", ".", ""}) {
        std::string error;
        EXPECT_FALSE(Parse({"--seconds", bad}, &error)) << "'" << bad << "'";
    }
    for (const char* bad : {" 1", "+1", "0x10", "1.5"})
        EXPECT_FALSE(Parse({"--frames", bad})) << "'" << bad << "'";
}

TEST(OptionsTest, TheSafeAreaAndOrientationAreReadStrictly) {
    auto o = Parse({"--safe-area", "0,100,1080,2100", "--orientation", "landscape"});
    ASSERT_TRUE(o && o->safeArea);
    EXPECT_EQ(o->safeArea->y, 100.0f);
    EXPECT_EQ(o->safeArea->height, 2100.0f);
    EXPECT_EQ(o->orientation, "landscape");
    // Three numbers, a trailing comma, a zero width, a negative height, a negative x, a space
    // after a comma, text and an infinite size: each breaks the form on its own.
    for (const char* bad : {"", "0,0,10", "0,0,10,10,", "0,0,0,10", "0,0,10,-1", "-1,0,10,10",
                            "0, 0,10,10", "a,b,c,d", "0,0,inf,10"}) {
        std::string error;
        EXPECT_FALSE(Parse({"--safe-area", bad}, &error)) << "'" << bad << "'";
        EXPECT_NE(error.find("--safe-area"), std::string::npos) << error;
    }
    EXPECT_FALSE(Parse({"--orientation", "sideways"}));

    auto wide = Parse({"--screen", "1280x720"});
    ASSERT_TRUE(wide && wide->screen);
    EXPECT_EQ(wide->screen->width, 1280);
    EXPECT_EQ(wide->screen->height, 720);
    // The form is two whole numbers joined by a small x, with nothing around them. 63x720 and
    // 1280x8193 have that form and are refused for their size.
    for (const char* bad : {"", "1280", "1280x", "x720", "1280X720", "1280x720x1", "63x720",
                            "1280x8193", "-1280x720", "1280 x720", "12.5x720", "0x0"}) {
        std::string error;
        EXPECT_FALSE(Parse({"--screen", bad}, &error)) << "'" << bad << "'";
        EXPECT_NE(error.find("--screen needs WxH"), std::string::npos) << error;
    }
}

TEST(OptionsTest, FramesAndSecondsTogetherAreRefused) {
    std::string error;
    EXPECT_FALSE(Parse({"--frames", "10", "--seconds", "2"}, &error));
    EXPECT_EQ(error, "--frames and --seconds both say when to stop; give one of them");
    // The usage text has to mention the same restriction, so this string changes along with the
    // help.
    EXPECT_NE(
        app::Options::Usage().find("--frames N        stop after N frames (not with --seconds)"),
        std::string::npos);
}

TEST(OptionsTest, AScreenshotTimePastTheLastFrameARunReachesIsRefused) {
    // At 60 frames a second 1e16 s is 6e17 frames, below the limit of 9e18. The limit itself is
    // 1.5e17 s, the first value refused below.
    auto o = Parse({"--screenshot", "a.png", "--at", "1e16"});
    ASSERT_TRUE(o && o->at);
    EXPECT_EQ(*o->at, 1e16);
    for (const char* past : {"1.5e17", "1e308"}) {
        std::string error;
        EXPECT_FALSE(Parse({"--screenshot", "a.png", "--at", past}, &error)) << past;
        // The time is repeated as it was typed, not as a reformatted number.
        EXPECT_EQ(error, std::string("--at ") + past +
                             " is past the last frame a run reaches (9000000000000000000 frames "
                             "of 1/60 s)");
    }
}

TEST(OptionsTest, MessagesEscapeWhatIsNotPrintable) {
    std::string error;
    // The literal is split because a hexadecimal escape takes in as many hex digits as follow:
    // unsplit, the e of ep would become part of \x07.
    EXPECT_FALSE(Parse({"--be\x1b]0;owned\x07"
                        "ep"},
                       &error));
    // Control bytes come back as a backslash, x and two hex digits, so an argument cannot send
    // escape codes to the terminal; the printable characters around them stay as they are.
    EXPECT_EQ(error, "unknown option '--be\\x1b]0;owned\\x07ep'");
    EXPECT_FALSE(Parse({"--frames", "1\xff"}, &error));
    EXPECT_EQ(error, "--frames needs a whole number of frames, not '1\\xff'");
    EXPECT_FALSE(Parse({"--at", "1\n"}, &error));
    EXPECT_EQ(error, "--at needs a number of seconds, not '1\\x0a'");
}

#if RAILLEAP_NATIVE_TESTS  // starts the game as another program
// Runs the built program through the shell and returns its exit code, or -1 when it could not be
// started or did not exit normally, for example when a signal ended it. Error output is joined to
// the normal output.
int RunGame(const std::string& args, std::string* out = nullptr) {
    std::string cmd = std::string(RAILLEAP_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    std::string text;
    while (size_t n = fread(buf, 1, sizeof buf, p))
        text.append(buf, n);
    int status = pclose(p);
    if (out) *out = text;
    // pclose gives a wait status, not the exit code, so the code has to be taken out of it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CommandLineTest, HelpUnknownOptionAndAShortHeadlessRun) {
    std::string out;
    EXPECT_EQ(RunGame("--help", &out), 0);
    EXPECT_NE(out.find("--headless"), std::string::npos);
    EXPECT_EQ(RunGame("--no-such-option", &out), 2);
    // Searching from position 0 with rfind tests for a beginning: the error comes first and the
    // usage text follows.
    EXPECT_EQ(out.rfind("railleap: unknown option '--no-such-option'\n", 0), 0u) << out;
    EXPECT_NE(out.find("usage:"), std::string::npos);
    // A writable array, because mkdtemp replaces the six X characters in place with the name it
    // made.
    char dir[] = "/tmp/railleap-cli-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    EXPECT_EQ(RunGame("--headless --frames 10 --data-dir " + std::string(dir)), 0);
    std::filesystem::remove_all(dir);
}
#endif

}  // namespace
