/*
 * Each test starts the built game as a separate process and judges it from outside, by its exit
 * status, its printed text, its trace and the data folder it leaves. A test first writes scripts
 * or a store under the test's folder, then runs the game to its end, then parses the trace line by
 * line. Status 0 means a finished run, 2 input refused before play and 1 a trace that could not be
 * written. A run stopped by a signal ends with 128 plus the signal's number. Runs that are to be
 * compared get separate data folders, because the game changes its store as it plays.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/OpenPlayerStore.h"
#include "support/ProgramRun.h"

#if RAILLEAP_NATIVE_TESTS  // starts the game as another program
// Runs the real railleap binary headless and reads what it leaves behind.
namespace {

namespace fs = std::filesystem;

// The test folder, the file helpers and the result of a run come from the base class; this class
// adds the game's command line and the parsing of traces.
class HeadlessScenario : public testing_support::ProgramTest {
  protected:
    HeadlessScenario() : ProgramTest("scenario") {}

    // Runs railleap (or another copy of it) with these arguments.
    Run Railleap(const std::string& args, const std::string& binary = RAILLEAP_BINARY,
                 const std::string& prefix = "") {
        // The prefix is the last parameter above but goes first here, so that callers can leave
        // out both it and the binary.
        return RunProgram(prefix, binary, args);
    }
    // Parses a trace into one JSON value per line. A line that is not whole JSON, even an empty
    // one, throws and so fails the test. A file that cannot be opened gives an empty list, which
    // is why callers check for lines or use at(0).
    static std::vector<nlohmann::json> Lines(const fs::path& p) {
        std::vector<nlohmann::json> out;
        std::ifstream in(p);
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(HeadlessScenario, FirstLevelIsTheStoredLevelsTemplateOneFrameAfterTheStart) {
    fs::path data = dir / "data";
    {
        // The inner block ends the store's life before the game starts, so the game opens a store
        // that the test no longer holds.
        auto store = engine::OpenPlayerStore(data.string());
        store->SetInt("level", 21);  // after the twenty, plays template 4
    }
    fs::path trace = dir / "trace.jsonl";
    Run run = Railleap("--headless --frames 30 --seed 5 --data-dir " + data.string() + " --trace " +
                       trace.string());
    ASSERT_EQ(run.status, 0) << run.errors;
    auto lines = Lines(trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0]["event"], "run");
    EXPECT_EQ(lines[0]["seed"], 5);
    std::vector<nlohmann::json> setups, states;
    for (auto& l : lines) {
        if (l["event"] == "level_setup") setups.push_back(l);
        if (l["event"] == "ui_state") states.push_back(l);
    }
    // Exactly one setup is expected: the stored level is built straight away, not level 1 first
    // and then level 21.
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_EQ(setups[0]["frame"], 2);
    EXPECT_EQ(setups[0]["template"], 4);
    EXPECT_EQ(setups[0]["people"], 9);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["to"], "MainMenu") << "the main menu settles once the level map is in";
    EXPECT_TRUE(fs::exists(data / "prefs.sqlite"));
}

TEST_F(HeadlessScenario, SameScriptAndSeedGiveTheSameTrace) {
    fs::path script = Write("play.txt",
                            "# every command once\n"
                            "0.2 hold\n"
                            "0.4 release\n"
                            "\n"
                            "0.5 tap 100 200\n"
                            "0.6 click SafeArea/LevelsSection/StartButton  # not built yet\n"
                            "0.7 key G\n");
    // Each run has its own data folder, or the second would start from what the first had stored.
    // The traces are compared as raw text, so a trace may not contain anything that differs
    // between runs, such as the folder names used here.
    std::string traces[2];
    for (int i = 0; i < 2; ++i) {
        fs::path trace = dir / ("trace" + std::to_string(i) + ".jsonl");
        Run run = Railleap("--headless --seconds 2 --seed 42 --script " + script.string() +
                           " --data-dir " + (dir / ("data" + std::to_string(i))).string() +
                           " --trace " + trace.string());
        ASSERT_EQ(run.status, 0) << run.errors;
        traces[i] = Read(trace);
    }
    EXPECT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_NE(
        traces[0].find(R"("event":"click_missing","path":"SafeArea/LevelsSection/StartButton")"),
        std::string::npos)
        << "a click on a path that is not there is traced and the run goes on";
    // Searching the raw text also fixes the order of the fields and the absence of spaces between
    // them.
    EXPECT_NE(traces[0].find(R"("event":"input","command":"key","line":7,"key":"G")"),
              std::string::npos);
}

// On a landscape desktop window and on a phone turned sideways the bot presses the real end
// screens' buttons, so every won level leads to the next and the stored level advances.
TEST_F(HeadlessScenario, TheBotWinsThroughTheEndScreensOfWideScreens) {
    for (const std::string screen :
         {"--screen 1280x720", "--screen 844x390 --safe-area 47,0,750,390"}) {
        SCOPED_TRACE(screen);
        // The length of the option text tells the two folders apart: 17 characters for the first
        // screen and 41 for the second. Each screen thus starts from a fresh store at level 1.
        const fs::path data = dir / ("data" + std::to_string(screen.size()));
        const fs::path trace = dir / "wide.jsonl";
        Run run = Railleap("--headless --bot --levels 3 --seed 7 " + screen + " --data-dir " +
                           data.string() + " --trace " + trace.string());
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.out.find("level 1: template 1 won"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("level 2: template 2 won"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("level 3: template 3 won"), std::string::npos) << run.out;
        std::vector<int> started;
        int pressed = 0;
        for (const auto& line : Lines(trace)) {
            // An end screen can also lead on by itself when its bar runs out, so only presses by
            // the player count. The event name is tested first because the other fields belong to
            // that kind of line, and reading a missing key of a const JSON value is undefined.
            if (line["event"] == "end_button" && line["by"] == "player") ++pressed;
            if (line["event"] == "analytics" && line["report"]["event"] == "level_started")
                started.push_back(std::stoi(std::string(line["report"]["level"])));
        }
        EXPECT_EQ(pressed, 3) << "one press on each end screen";
        EXPECT_EQ(started, (std::vector<int>{1, 2, 3}));
        // Winning level 3 stores the next one to play, hence 4.
        EXPECT_EQ(engine::OpenPlayerStore(data.string())->GetInt("level"), 4);
    }
}

TEST_F(HeadlessScenario, BadInputStopsBeforePlayWithItsReason) {
    fs::path bad = Write("bad.txt", "1 hold\n0.5 release\n");
    fs::path unknown = Write("unknown.txt", "# ok\n1 dance\n");
    fs::path offScreen = Write("off.txt", "1 tap 800 10\n");
    // The explicit length of 9 keeps the zero byte and what follows it; without it the string
    // would end after "1 da". The message must show that byte in escaped form.
    fs::path nul = Write("nul.txt", std::string("1 da\0nce\n", 9));
    struct Case {
        std::string args;
        std::string message;
    };
    // The limits in the tap messages follow the screen in use: x = 800 is past both the default
    // width of 720 and the given 640. /dev/zero never yields a line end, so only the length limit
    // stops the reading. The --seconds case conflicts with the --frames 5 that the loop below
    // passes to every run.
    const Case cases[] = {
        {"--script " + bad.string(), bad.string() + ":2: time 0.5 comes before the line above it"},
        {"--script " + unknown.string(), unknown.string() + ":2: unknown command 'dance'"},
        {"--script " + (dir / "none.txt").string(), "none.txt: cannot read the script"},
        {"--trace " + (dir / "no/such/dir/t.jsonl").string(), "cannot write the trace"},
        {"--script " + offScreen.string(),
         offScreen.string() + ":1: tap 800 10 is off the screen: 0 <= x < 720, 0 <= y < 1280"},
        {"--script " + nul.string(), nul.string() + ":1: unknown command 'da\\x00nce'"},
        {"--script /dev/zero", "/dev/zero:1: the line is longer than 1024 bytes"},
        {"--seconds 1", "--frames and --seconds both say when to stop; give one of them"},
        {"--screen 640x360 --script " + offScreen.string(),
         offScreen.string() + ":1: tap 800 10 is off the screen: 0 <= x < 640, 0 <= y < 360"},
        {"--screen 1280x720 --safe-area 0,0,720,1280",
         "--safe-area 0,0,720,1280 does not lie within the 1280x720 screen"},
    };
    for (const Case& c : cases) {
        Run run =
            Railleap("--headless --frames 5 --data-dir " + (dir / "data").string() + " " + c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
}

// /dev/full can be opened but refuses every write, so the fault shows only once lines are written
// out. That gives status 1 after play, unlike the status 2 of a trace that cannot be opened at
// all.
TEST_F(HeadlessScenario, TraceLinesThatCannotBeWrittenFailTheRunAfterPlay) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "needs a device that is always full";
    Run run = Railleap("--headless --frames 5 --data-dir " + (dir / "data").string() +
                       " --trace /dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("/dev/full: the trace could not be written completely"),
              std::string::npos)
        << run.errors;
    EXPECT_TRUE(fs::exists(dir / "data" / "prefs.sqlite")) << "the run still went on";
}

TEST_F(HeadlessScenario, ATraceNeverReplacesThePlayersDataOrTheRunsInputs) {
    fs::path data = dir / "data";
    engine::OpenPlayerStore(data.string())->SetInt("level", 4);
    std::ofstream(data / "analytics.jsonl") << "{\"event\":\"level_started\"}\n";
    fs::path script = Write("play.txt", "0.5 hold\n");
    fs::create_directories(data / "x/y");
    // Removing the dots as plain text would lead to the parent of the test folder, so this case
    // passes only if the links are really followed.
    fs::create_symlink(data / "x/y", dir / "down");  // down/../.. is data, not dir
    fs::create_symlink(data / "prefs.sqlite", dir / "soft.jsonl");
    // A hard link has a path of its own with nothing to follow, so it can be recognised only by
    // comparing the files themselves.
    fs::create_hard_link(data / "prefs.sqlite", dir / "hard.jsonl");
    fs::create_hard_link(script, dir / "script-link.jsonl");
    fs::create_directories(dir / "res/Scenes");
    fs::path resource = Write("res/Scenes/Game.json", "{}");
    fs::path program = dir / "railleap-copy";  // a copy, so a failure cannot cost the build's
    fs::copy_file(RAILLEAP_BINARY, program);
    fs::permissions(program, fs::perms::owner_all);

    // The extra arguments are empty unless a case needs them; the resource case must point the
    // game at the small folder made above.
    struct Case {
        fs::path trace;
        std::string reason;
        std::string extra = "";
    };
    // The -wal and -shm files need not exist while the store is closed, so they have to be refused
    // by name. The trace.jsonl case shows that a new, unrelated name in the data folder is refused
    // too.
    const Case cases[] = {
        {data / "prefs.sqlite", "it is the player's store"},
        {data / "prefs.sqlite-wal", "it is the player's store"},
        {data / "prefs.sqlite-shm", "it is the player's store"},
        {data / "analytics.jsonl", "it is the analytics log"},
        {data / "trace.jsonl", "it is inside the player's data folder"},
        {dir / "down/../../prefs.sqlite", "it is the player's store"},
        {dir / "soft.jsonl", "it is the player's store"},
        {dir / "hard.jsonl", "it is the player's store"},
        {script, "it is the script being played"},
        {dir / "script-link.jsonl", "it is the script being played"},
        {resource, "it is inside the game's resources", "--resources " + (dir / "res").string()},
        {program, "it is the game's program"},
        {"/proc/self/mem", "it is in /proc, the kernel's view of the running system, not a file"},
        {"/sys/kernel/railleap.jsonl", "it is in /sys"},
    };
    // The store's bytes are kept to compare after all the cases, so a refused run may not alter
    // even a counter in it.
    const std::string store = Read(data / "prefs.sqlite");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace.string());
        // A target that does not exist is read as empty text, both here and after the run.
        const std::string before = fs::exists(c.trace) ? Read(c.trace) : "";
        // The program refuses to overwrite the file it is running from, so this case has to start
        // the copy itself.
        std::string binary = c.trace == program ? program.string() : std::string(RAILLEAP_BINARY);
        Run run = Railleap("--headless --frames 5 --data-dir " + data.string() + " --script " +
                               script.string() + " --trace " + c.trace.string() + " " + c.extra,
                           binary);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.errors.find("refusing to write the trace there: " + c.reason),
                  std::string::npos)
            << run.errors;
        EXPECT_EQ(fs::exists(c.trace) ? Read(c.trace) : "", before);
    }
    EXPECT_EQ(Read(data / "prefs.sqlite"), store);
    EXPECT_EQ(engine::OpenPlayerStore(data.string())->GetInt("level"), 4);
    EXPECT_EQ(Read(script), "0.5 hold\n");
}

// Writing into the existing file would also change old.jsonl, which shares its contents through
// the hard link. The new trace must therefore replace the name trace.jsonl and leave the old file
// alone. For link.jsonl the replacement has to happen at the link's target, which does not exist
// before the run.
TEST_F(HeadlessScenario, ATraceIsPutInPlaceWholeAndLeavesOtherLinksAlone) {
    fs::path old = Write("old.jsonl", "an older trace\n");
    fs::create_hard_link(old, dir / "trace.jsonl");
    fs::create_symlink(dir / "real.jsonl", dir / "link.jsonl");
    for (const char* name : {"trace.jsonl", "link.jsonl"}) {
        Run run = Railleap("--headless --frames 3 --seed 1 --data-dir " + (dir / "data").string() +
                           " --trace " + (dir / name).string());
        ASSERT_EQ(run.status, 0) << run.errors;
    }
    EXPECT_EQ(Lines(dir / "trace.jsonl").at(0)["event"], "run");
    EXPECT_EQ(Read(old), "an older trace\n") << "the other link to the old file keeps it";
    EXPECT_TRUE(fs::is_symlink(dir / "link.jsonl")) << "a link stays a link";
    EXPECT_EQ(Lines(dir / "real.jsonl").at(0)["event"], "run");
    // The search is held to position 0, so it gives 0 only for a name that begins with a dot and
    // npos for the others.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_NE(entry.path().filename().string().rfind(".", 0), 0u)
            << "no temporary file is left: " << entry.path();
}

TEST_F(HeadlessScenario, InputIsTracedInTheFrameThatSeesIt) {
    fs::path script = Write("play.txt", "0.2 hold\n");
    fs::path trace = dir / "trace.jsonl";
    Run run = Railleap("--headless --frames 20 --seed 3 --script " + script.string() +
                       " --data-dir " + (dir / "data").string() + " --trace " + trace.string());
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const auto& line : Lines(trace))
        if (line["event"] == "input") {
            // At 60 frames a second, 0.2 x 60 = 12.
            EXPECT_EQ(line["frame"], 12) << "0.2 s is reached by frame 12";
            return;
        }
    ADD_FAILURE() << "no input line";
}

// With XDG_DATA_HOME removed, the data folder falls back to .local/share under HOME. HOME points
// into the test folder, so the run stays away from the real user's data.
TEST_F(HeadlessScenario, WithoutADataFolderOptionTheGameKeepsItsFolderName) {
    fs::path home = dir / "home";
    fs::create_directories(home);
    Run run = Railleap("--headless --frames 2", RAILLEAP_BINARY,
                       "env -u XDG_DATA_HOME HOME=" + home.string() + " ");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(fs::exists(home / ".local/share/railleap/prefs.sqlite"));
}

// A stop asked by a signal ends the run after its frame, with every output whole and closed.
TEST_F(HeadlessScenario, SigintSigtermAndSighupEndTheRunCleanlyWithTheirStatus) {
    // The expected status follows the shell's custom of 128 plus the signal: 2 gives 130, 15 gives
    // 143 and 1 gives 129.
    const struct {
        int signal, expected;
        const char* name;
    } cases[] = {{SIGINT, 130, "SIGINT"}, {SIGTERM, 143, "SIGTERM"}, {SIGHUP, 129, "SIGHUP"}};
    for (const auto& [signal, expected, name] : cases) {
        SCOPED_TRACE(signal);
        fs::path data = dir / ("data" + std::to_string(signal));
        fs::path trace = dir / ("trace" + std::to_string(signal) + ".jsonl");
        // The strings are built before the fork, because allocating memory between fork and exec
        // is not safe if the process has other threads. The child only reads their characters.
        const std::string binary = RAILLEAP_BINARY;
        const std::string dataArg = data.string(), traceArg = trace.string();
        // The test forks by itself because it needs the process id to signal a game that is still
        // running, while Railleap returns the result of a finished run.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The requested 100000 seconds outlast all the waits below, so the run should not end
        // before the signal. Status 127 would mean that the program could not be started.
        if (child == 0) {
            ::dup2(::open("/dev/null", O_WRONLY), STDERR_FILENO);  // only what is safe after fork
            ::execl(binary.c_str(), binary.c_str(), "--headless", "--seconds", "100000",
                    "--data-dir", dataArg.c_str(), "--trace", traceArg.c_str(), nullptr);
            ::_exit(127);
        }
        // The store's log file appears once the game has opened its store.
        for (int i = 0; i < 3000 && !fs::exists(data / "prefs.sqlite-wal"); ++i)
            ::usleep(10'000);
        ::usleep(200'000);
        ::kill(child, signal);
        // The wait does not block: waitpid returns 0 while the child runs, and 6000 rounds of 10
        // ms give it about a minute.
        int raw = 0;
        pid_t done = 0;
        for (int i = 0; i < 6000 && done == 0; ++i) {
            done = ::waitpid(child, &raw, WNOHANG);
            if (done == 0) ::usleep(10'000);
        }
        // A child that ignores the signal is killed and reaped before the test fails, so it does
        // not run on after the test.
        if (done == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &raw, 0);
            FAIL() << "the run did not stop";
        }
        // A default signal action would end the process without an exit status; a normal exit
        // shows that the game handled the signal and chose its own.
        ASSERT_TRUE(WIFEXITED(raw)) << "ended by the signal itself";
        EXPECT_EQ(WEXITSTATUS(raw), expected);
        auto lines = Lines(trace);  // every line whole JSON
        // At least the opening line and the closing "stopped" line must be there.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.back()["event"], "stopped");
        EXPECT_EQ(lines.back()["signal"], name);
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_NE(entry.path().filename().string().rfind("." + trace.filename().string(), 0),
                      0u)
                << "temporary file left: " << entry.path();
        // SQLite removes its write-ahead log when the last connection closes properly, so a log
        // left behind would mean that the store was still open at the end.
        EXPECT_FALSE(fs::exists(data / "prefs.sqlite-wal")) << "the store was closed";
        EXPECT_GE(engine::OpenPlayerStore(data.string())->GetInt("launch_count"), 1);
    }
}

}  // namespace
#endif
