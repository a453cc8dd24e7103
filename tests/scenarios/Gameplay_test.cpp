#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/OpenPlayerStore.h"
#include "support/ProgramRun.h"

#if RAILLEAP_NATIVE_TESTS  // starts the game as another program
// Plays the real railleap binary headless: starting a level, the bot, repeatability.
namespace {

namespace fs = std::filesystem;

// Holds the helpers that turn a command line into a finished run. The Run they return carries the
// exit status, the standard output as out and the error output as errors, so a failed check can
// print what the game said. Files go under dir.
class GameplayScenario : public testing_support::ProgramTest {
  protected:
    GameplayScenario() : ProgramTest("gameplay") {}

    Run Railleap(const std::string& args) { return Railleap("", args); }
    // env: variable assignments for the shell to put before the program.
    Run Railleap(const std::string& env, const std::string& args) {
        return RunProgram(env, RAILLEAP_BINARY, args);
    }
    // Keeps the trace's order, so the first element is the earliest event and back() the latest. A
    // line that is not whole JSON makes parse throw, which fails the test. An object without an
    // "event" key compares as null and is passed over.
    static std::vector<nlohmann::json> Events(const std::string& trace, const std::string& name) {
        std::vector<nlohmann::json> out;
        std::istringstream in(trace);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (j["event"] == name) out.push_back(j);
        }
        return out;
    }
    // A data folder whose stored level is `level`.
    fs::path Data(const std::string& name, int level) {
        // The store handle is local and goes out of scope on return, before the caller starts the
        // game on the same folder.
        fs::path data = dir / name;
        auto store = engine::OpenPlayerStore(data.string());
        store->SetInt("level", level);
        return data;
    }
    // Plays a script from a fresh store and returns the trace.
    std::string Play(const std::string& script, double seconds) {
        // The file names are fixed, so a second call within one test would meet the data folder
        // the first one left and no longer start fresh.
        fs::path s = Write("play.txt", script);
        fs::path trace = dir / "trace.jsonl";
        Run run = Railleap("--headless --seed 4 --seconds " + std::to_string(seconds) +
                           " --script " + s.string() + " --data-dir " + (dir / "data").string() +
                           " --trace " + trace.string());
        // An ASSERT cannot be used here, since it returns without a value and this method returns
        // a string. The trace is therefore read even after a failed run.
        EXPECT_EQ(run.status, 0) << run.errors;
        return Read(trace);
    }
};

TEST_F(GameplayScenario, ClickingTheStartButtonStartsTheLevel) {
    std::string trace = Play("0.5 click SafeArea/StartButton\n1.0 hold\n1.5 release\n", 2.5);
    auto clicks = Events(trace, "input");
    ASSERT_FALSE(clicks.empty());
    EXPECT_EQ(clicks[0]["path"], "SafeArea/StartButton");
    // A click names a path and the trace gives the point it came to: 360, 640 is the middle of the
    // 720 x 1280 screen.
    EXPECT_EQ(clicks[0]["x"], 360.0) << "the button covers the screen";
    EXPECT_EQ(clicks[0]["y"], 640.0);
    auto states = Events(trace, "game_state");
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states[0]["to"], "InGame");
    EXPECT_EQ(states[0]["frame"], clicks[0]["frame"]) << "in the frame the click is fed to";
    auto jumps = Events(trace, "jump");
    ASSERT_GE(jumps.size(), 3u) << "people leave the queue while the screen is held";
    // The hold lasts from 1.0 to 1.5 s, so no jump may come earlier. The end allows 0.05 s more,
    // which is three frames at 60 a second.
    EXPECT_GE(jumps[0]["t"].get<double>(), 1.0);
    EXPECT_LE(jumps.back()["t"].get<double>(), 1.55);
    EXPECT_FALSE(Events(trace, "step_forward").empty());
}

TEST_F(GameplayScenario, TheTouchThatStartsTheLevelGoesOnHolding) {
    std::string trace = Play("0.5 hold\n", 2.0);
    auto states = Events(trace, "game_state");
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states[0]["to"], "InGame");
    auto jumps = Events(trace, "jump");
    // The script never releases, so the touch that started the level must also count as the hold.
    // The last jump's "left" of 0 shows that six is the full queue and not just as many as fit
    // into 2 s.
    ASSERT_EQ(jumps.size(), 6u) << "the whole queue leaves with no other input";
    // Input is free 0.2 s after the start; the first jump comes in the frame after that.
    EXPECT_EQ(jumps[0]["frame"].get<int>() - states[0]["frame"].get<int>(), 13);
    EXPECT_EQ(jumps.back()["left"], 0);
}

TEST_F(GameplayScenario, TheSeedDecidesTheRivalsAndTheSameSeedRepeatsByteForByte) {
    // Each run has a data folder and a trace of its own, named after it. With a shared folder,
    // "again" would start from the progress "a" had saved.
    auto botRun = [&](int seed, const std::string& name) {
        fs::path trace = dir / (name + ".jsonl");
        Run run = Railleap("--headless --bot --levels 1 --seed " + std::to_string(seed) +
                           " --data-dir " + Data(name, 3).string() + " --trace " + trace.string());
        EXPECT_EQ(run.status, 0) << run.errors;
        return Read(trace);
    };
    std::string a = botRun(11, "a"), again = botRun(11, "again"), other = botRun(12, "other");
    auto rivals = Events(a, "rival_start");
    ASSERT_EQ(rivals.size(), 2u) << "the third template has two rivals";
    EXPECT_FALSE(Events(a, "win").empty()) << "the bot played the level to its end";
    // The two runs differ in their folder and trace names, so a path or a clock time written into
    // the trace would break this equality.
    EXPECT_EQ(a, again);
    auto delays = [&](const std::string& trace) {
        std::vector<double> d;
        for (auto& e : Events(trace, "rival_start"))
            d.push_back(e["delay"]);
        return d;
    };
    // Two draws of 4 to 7 s agree between two seeds one time in sixteen; these differ.
    EXPECT_NE(delays(a), delays(other));
    EXPECT_NE(a, other);
}

TEST_F(GameplayScenario, TheHumanLikePlayerRepeatsByItsSeedAndLeavesTheGamesDrawsAlone) {
    auto run = [&](const std::string& bot, int seed, const std::string& name) {
        fs::path trace = dir / (name + ".jsonl");
        Run r = Railleap("--headless --bot " + bot + " --levels 3 --level 10 --seed " +
                         std::to_string(seed) + " --trace " + trace.string());
        EXPECT_EQ(r.status, 0) << r.errors;
        return Read(trace);
    };
    const std::string a = run("human", 5, "a"), again = run("human", 5, "again"),
                      other = run("human", 6, "b");
    EXPECT_TRUE(a == again) << "the same seed repeats byte for byte";
    EXPECT_FALSE(a == other);
    // The rivals of the first level start as they do for the perfect bot with that seed.
    const std::string perfect = run("", 5, "perfect");
    auto delays = [&](const std::string& trace) {
        auto starts = Events(trace, "rival_start");
        return std::make_pair(starts.at(0)["delay"], starts.at(1)["delay"]);
    };
    EXPECT_EQ(delays(a), delays(perfect));
    EXPECT_FALSE(a == perfect) << "the human-like player's timing differs";
}

TEST_F(GameplayScenario, TheBotPrintsALineALevelAndItsMemoryStaysFlat) {
    // Under the address sanitizer freed memory waits in a quarantine of up to 256 MB, which
    // would read as growth; a small one keeps the figure the program's own.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string env = "ASAN_OPTIONS='" + std::string(asan ? asan : "") +
                            (asan && *asan ? ":" : "") + "quarantine_size_mb=1' ";
    Run run = Railleap(
        env, "--headless --bot --levels 1000 --seed 2 --data-dir " + (dir / "data").string());
    ASSERT_EQ(run.status, 0) << run.errors;
    std::istringstream in(run.out);
    std::vector<long> rss;
    int expected = 1;
    for (std::string l; std::getline(in, l);) {
        int level = 0, templ = 0, saved = 0, deaths = 0, coins = 0;
        long kb = 0;
        char outcome[8] = {};
        ASSERT_EQ(std::sscanf(l.c_str(),
                              "level %d: template %d %7[a-z], saved %d, deaths %d, coins %d, "
                              "rss_kb %ld",
                              &level, &templ, outcome, &saved, &deaths, &coins, &kb),
                  7)
            << l;
        EXPECT_EQ(level, expected) << "a won level moves on to the next";
        if (std::string(outcome) == "won") ++expected;
        rss.push_back(kb);
    }
    ASSERT_EQ(rss.size(), 1000u);
    // Levels 1 to 20 are the first pass, then templates 4 to 20 take turns: by level 100
    // every template has been played several times.
    const double early = static_cast<double>(rss[99]), late = static_cast<double>(rss[999]);
    EXPECT_LE(late, early * 1.1) << "resident memory after level 1000 against level 100";
}

TEST_F(GameplayScenario, TheLevelCheckNamesATemplateTheBotCannotWin) {
    fs::path res = dir / "resources";
    fs::copy(fs::path(RAILLEAP_SOURCE_DIR) / "resources", res, fs::copy_options::recursive);
    fs::path level = res / "Prefabs/Levels/Level2.json";
    auto doc = nlohmann::json::parse(Read(level));
    for (auto& child : doc["children"])
        if (child["name"] == "Train")
            for (auto& c : child["components"])
                if (c["type"] == "Train")
                    c["cars"] = nlohmann::json::parse(R"([{"kind": "KillWagon"}])");
    std::ofstream(level) << doc.dump();
    // Three templates are enough to check, and quicker.
    fs::path scene = res / "Scenes/Game.json";
    std::string text = Read(scene);
    const std::string count = "\"numLevels\": 20";
    text.replace(text.find(count), count.size(), "\"numLevels\": 3");
    std::ofstream(scene) << text;
    Run run = Railleap("--headless --check-levels --resources " + res.string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("Prefabs/Levels/Level2: the bot does not win it"), std::string::npos)
        << run.errors;
    EXPECT_EQ(run.errors.find("Level3: the bot"), std::string::npos) << "the others pass";
    EXPECT_NE(run.out.find("Prefabs/Levels/Level3: bot won"), std::string::npos) << run.out;
    // Nobody wins it, and the curve says so by name.
    EXPECT_NE(run.out.find("| 2 | 0 of 50 | 0 % |"), std::string::npos) << run.out;
    EXPECT_NE(run.errors.find("Prefabs/Levels/Level2 off the curve: template 2: won too rarely"),
              std::string::npos)
        << run.errors;
}

}  // namespace
#endif
