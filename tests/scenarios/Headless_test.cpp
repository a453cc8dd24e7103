#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/OpenPlayerStore.h"

// Runs the real railleap binary headless and reads what it leaves behind.
namespace {

namespace fs = std::filesystem;

class HeadlessScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("railleap-scenario-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    struct Run {
        int status = -1;
        std::string errors;
    };
    // Runs railleap with these arguments; stderr is kept.
    Run Railleap(const std::string& args) {
        fs::path err = dir / "stderr.txt";
        std::string cmd = std::string(RAILLEAP_BINARY) + " " + args + " 2>" + err.string();
        Run r;
        int raw = std::system(cmd.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.errors = Read(err);
        return r;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::vector<nlohmann::json> Lines(const fs::path& p) {
        std::vector<nlohmann::json> out;
        std::ifstream in(p);
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));
        return out;
    }
    fs::path Write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        std::ofstream(p) << text;
        return p;
    }
    fs::path dir;
};

TEST_F(HeadlessScenario, FirstLevelIsTheStoredLevelsTemplateOneFrameAfterTheStart) {
    fs::path data = dir / "data";
    {
        auto store = engine::OpenPlayerStore(data.string());
        store->SetInt("level", 4);  // plays template 2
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
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_EQ(setups[0]["frame"], 2);
    EXPECT_EQ(setups[0]["template"], 2);
    EXPECT_EQ(setups[0]["people"], 8);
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
    EXPECT_NE(traces[0].find(R"("event":"input","command":"key","line":7,"key":"G")"),
              std::string::npos);
}

TEST_F(HeadlessScenario, BadInputStopsBeforePlayWithItsReason) {
    fs::path bad = Write("bad.txt", "1 hold\n0.5 release\n");
    fs::path unknown = Write("unknown.txt", "# ok\n1 dance\n");
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"--script " + bad.string(), bad.string() + ":2: time 0.5 comes before the line above it"},
        {"--script " + unknown.string(), unknown.string() + ":2: unknown command 'dance'"},
        {"--script " + (dir / "none.txt").string(), "none.txt: cannot read the script"},
        {"--trace " + (dir / "no/such/dir/t.jsonl").string(), "cannot write the trace"},
    };
    for (const Case& c : cases) {
        Run run =
            Railleap("--headless --frames 5 --data-dir " + (dir / "data").string() + " " + c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
}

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

}  // namespace
