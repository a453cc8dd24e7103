#include "engine/services/Analytics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/EventTrace.h"
#include "engine/services/JsonLinesAnalyticsSink.h"
#include "engine/services/RecordingAnalyticsSink.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AnalyticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("railleap-analytics-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        previous = Log::SetSink([this](std::string_view m) { errors.emplace_back(m); });
    }
    void TearDown() override {
        Log::SetSink(previous);
        Analytics::SetSink(nullptr);
        EventTrace::SetSink(nullptr);
        fs::remove_all(dir);
    }
    std::vector<nlohmann::json> Lines(const fs::path& file) {
        std::vector<nlohmann::json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));
        return out;
    }
    fs::path dir;
    Log::Sink previous;
    std::vector<std::string> errors;
};

TEST_F(AnalyticsTest, ReportsAreAppendedAsJsonLinesWithATimestamp) {
    std::string path = JsonLinesAnalyticsSink::PathIn(dir.string());
    EXPECT_EQ(fs::path(path), dir / "analytics.jsonl");
    Analytics::SetSink(std::make_shared<JsonLinesAnalyticsSink>(path));
    Analytics::LevelStarted("3");
    Analytics::LevelFinished(true, 1.0, "3");
    Analytics::LevelFinished(false, 0.0, "4", {{"reason", "quit"}});

    auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 3u);
    for (auto& line : lines) {
        ASSERT_TRUE(line.contains("timestamp"));
        EXPECT_EQ(line["timestamp"].get<std::string>().size(), 24u);  // 2026-12-23T09:00:00.000Z
        line.erase("timestamp");
    }
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"event":"level_started","level":"3"})"));
    EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"event":"level_finished","won":true,
        "score":1.0,"level":"3","properties":{}})"));
    EXPECT_EQ(lines[2]["properties"]["reason"], "quit");
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnalyticsTest, ReportFieldsKeepTheirOrder) {
    EXPECT_EQ(AnalyticsReport::LevelFinished(false, 0.0, "12").ToJson(),
              R"({"event":"level_finished","won":false,"score":0.0,"level":"12","properties":{}})");
}

TEST_F(AnalyticsTest, UnwritableFileIsReportedOnceAndPlayGoesOn) {
    // A data directory that is a plain file refuses the log even to root.
    std::ofstream(dir / "not-a-dir") << "x";
    auto sink = std::make_shared<JsonLinesAnalyticsSink>(
        JsonLinesAnalyticsSink::PathIn((dir / "not-a-dir").string()));
    Analytics::SetSink(sink);
    Analytics::LevelStarted("1");
    Analytics::LevelFinished(true, 1.0, "1");
    EXPECT_TRUE(sink->failed());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("analytics.jsonl"), std::string::npos);
}

TEST_F(AnalyticsTest, EveryReportGoesToTheRecorderAndTheTrace) {
    auto recorder = std::make_shared<RecordingAnalyticsSink>();
    Analytics::SetSink(recorder);
    std::vector<std::string> trace;
    EventTrace::SetSink([&](std::string_view line) { trace.emplace_back(line); });
    Analytics::LevelStarted("2");
    ASSERT_EQ(recorder->reports.size(), 1u);
    EXPECT_EQ(recorder->reports[0], AnalyticsReport::LevelStarted("2"));
    ASSERT_EQ(trace.size(), 1u);
    auto line = nlohmann::json::parse(trace[0]);
    EXPECT_EQ(line["event"], "analytics");
    EXPECT_EQ(line["report"], nlohmann::json::parse(R"({"event":"level_started","level":"2"})"));
}

}  // namespace
}  // namespace engine
