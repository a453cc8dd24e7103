/*
 * Checks the way of analytics reports from the static Analytics calls, or a direct Send, into a
 * JSON lines file, a recorder and the event trace. Much of it concerns a file that cannot take a
 * report: the sink must say so once in the log, keep whole lines whole and let the caller go on.
 * The log, analytics and trace sinks are global, so the fixture installs and resets them around
 * each test. Tests that limit file size or could block on opening a pipe do that work in a forked
 * child, which hands its findings back as text.
 */
#include "engine/services/Analytics.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/EventTrace.h"
#include "engine/services/JsonLinesAnalyticsSink.h"
#include "engine/services/RecordingAnalyticsSink.h"
#include "support/InChild.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::InChild;

// Returns the raw bytes, cut lines included; a file that does not open gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Gives each test its own folder and gathers the log's lines in errors, so a test can count what
// was reported.
class AnalyticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep test processes running side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("railleap-analytics-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The lambda holds this fixture, so TearDown has to put the previous sink back before the
        // fixture is destroyed.
        previous = Log::SetSink([this](std::string_view m) { errors.emplace_back(m); });
    }
    void TearDown() override {
        Log::SetSink(previous);
        Analytics::SetSink(nullptr);
        // A test's trace sink may refer to a local vector of that test, so it must not stay
        // installed for the next one.
        EventTrace::SetSink(nullptr);
        fs::remove_all(dir);
    }
    // Parsing throws on a line that is not whole JSON, so a broken line fails the test that reads
    // it.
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
        // The date with its T takes 11 characters, the time 8 and the milliseconds with Z 5, which
        // makes 24.
        EXPECT_EQ(line["timestamp"].get<std::string>().size(), 24u);  // 2026-12-23T09:00:00.000Z
        // The time differs from run to run; without it the rest can be compared exactly.
        line.erase("timestamp");
    }
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"event":"level_started","level":"3"})"));
    EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"event":"level_finished","won":true,
        "score":1.0,"level":"3","properties":{}})"));
    EXPECT_EQ(lines[2]["properties"]["reason"], "quit");
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnalyticsTest, ReportFieldsKeepTheirOrder) {
    // Compares text, because parsed JSON objects are equal whatever the order of their keys.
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
    // Both reports above fail, yet one line is logged.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("analytics.jsonl"), std::string::npos);
}

#if RAILLEAP_NATIVE_TESTS  // fills the disk in a forked child
// The file system lets the file grow by only a few bytes, as a full disk would: the report
// that does not fit leaves nothing behind, and the next one is a whole line.
TEST_F(AnalyticsTest, AReportTheDiskCutsShortLeavesNoBrokenLine) {
    const fs::path path = dir / "analytics.jsonl";
    // The finished report is longer than 30 bytes, so the three rounds let in none of it, a single
    // byte, and a longer piece.
    for (long room : {0L, 1L, 30L}) {
        SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
        fs::remove(path);
        // The child works on its own copy of errors, which is empty at the start of every round
        // because the parent's is never filled here.
        std::string report = InChild(10, [&](std::string& report) {
            auto check = [&](bool ok, const char* what) {
                if (!ok) report += std::string(" failed: ") + what + ";";
            };
            JsonLinesAnalyticsSink sink(path.string());
            // Written before the limit is set, so the file exists for file_size and holds a whole
            // line that the failed report must leave alone.
            sink.Send(AnalyticsReport::LevelStarted("1"));
            ::signal(SIGXFSZ, SIG_IGN);
            // With SIGXFSZ ignored, a write past the limit returns an error; by default the signal
            // would end the child.
            rlimit original{};
            ::getrlimit(RLIMIT_FSIZE, &original);
            rlimit full = original;
            // Lowers the soft limit alone; the hard limit stays, so the original can be restored
            // without privileges.
            full.rlim_cur = fs::file_size(path) + static_cast<rlim_t>(room);
            ::setrlimit(RLIMIT_FSIZE, &full);
            sink.Send(AnalyticsReport::LevelFinished(true, 1.0, "1"));
            check(sink.failed(), "the cut report failed");
            ::setrlimit(RLIMIT_FSIZE, &original);
            // A report that gets through clears failed(), which therefore does not stay set after
            // one bad write.
            sink.Send(AnalyticsReport::LevelStarted("2"));
            check(!sink.failed(), "the next report is written");
            check(errors.size() == 1, "reported once");
        });
        EXPECT_EQ(report, "");
        const std::string text = ReadFile(path);
        ASSERT_FALSE(text.empty());
        // Checked on the raw text because getline accepts a last line with no newline.
        EXPECT_EQ(text.back(), '\n');
        auto lines = Lines(path);
        ASSERT_EQ(lines.size(), 2u) << text;
        EXPECT_EQ(lines[0]["level"], "1");
        EXPECT_EQ(lines[0]["event"], "level_started");
        EXPECT_EQ(lines[1]["level"], "2");
    }
}
#endif

// A line cut by something the sink could not take back (a run killed mid-write).
TEST_F(AnalyticsTest, AReportAfterACutLineStartsALineOfItsOwn) {
    const fs::path path = dir / "analytics.jsonl";
    // The temporary stream closes at the end of this statement, so the piece is on disk before the
    // sink writes.
    std::ofstream(path, std::ios::binary) << R"({"event":"level_started","le)";
    JsonLinesAnalyticsSink sink(path.string());
    sink.Send(AnalyticsReport::LevelStarted("5"));
    sink.Send(AnalyticsReport::LevelStarted("6"));
    // Split by hand, since Lines would throw on the cut first line. That piece stays as it was and
    // the new report begins after a newline.
    std::istringstream in(ReadFile(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"event":"level_started","le)");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["level"], "5");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["level"], "6");
    EXPECT_TRUE(errors.empty());
}

#if RAILLEAP_NATIVE_TESTS  // opens pipes and devices in a forked child
// Something other than a file under the log's name is refused at once with one line; a
// pipe with no reader would otherwise hold the game forever.
TEST_F(AnalyticsTest, AnythingButARegularFileIsRefusedWithoutWaiting) {
    const fs::path path = dir / "analytics.jsonl";
    // Each entry puts its own kind of thing at the log's path; the loop clears the path first, so
    // none meets what the last one left.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a pipe without a reader", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a folder", [&] { fs::create_directory(path); }},
        {"a link to a full device", [&] { fs::create_symlink("/dev/full", path); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        fs::remove_all(path);
        make();
        std::string report = InChild(10, [&](std::string& report) {
            JsonLinesAnalyticsSink sink(path.string());
            sink.Send(AnalyticsReport::LevelStarted("1"));
            sink.Send(AnalyticsReport::LevelStarted("2"));
            if (!sink.failed()) report += " not failed;";
            if (errors.size() != 1) report += " not reported once;";
            // Added last and without a prefix, so the report equals the expected message only when
            // neither check before it added anything.
            if (!errors.empty()) report += errors[0];
        });
        EXPECT_EQ(report, "analytics: cannot write " + path.string() +
                              " (not a regular file); reports are not being saved");
    }
    // A pipe that someone reads is still not the log.
    fs::remove_all(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // O_NONBLOCK lets the read end open with no writer present. With a reader there, opening the
    // pipe for writing would succeed at once, so the refusal has to come from the kind of file.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    JsonLinesAnalyticsSink sink(path.string());
    sink.Send(AnalyticsReport::LevelStarted("1"));
    EXPECT_TRUE(sink.failed());
    char byte;
    // A read gives 0 with no writer and -1 when a writer has sent nothing; 1 would mean that part
    // of a report went into the pipe.
    EXPECT_LT(::read(reader, &byte, 1), 1);
    ::close(reader);
    // The refusals in the loop were logged in the children, so this one line comes from the sink
    // above.
    EXPECT_EQ(errors.size(), 1u);
}
#endif

TEST_F(AnalyticsTest, EveryReportGoesToTheRecorderAndTheTrace) {
    auto recorder = std::make_shared<RecordingAnalyticsSink>();
    Analytics::SetSink(recorder);
    std::vector<std::string> trace;
    EventTrace::SetSink([&](std::string_view line) { trace.emplace_back(line); });
    Analytics::LevelStarted("2");
    ASSERT_EQ(recorder->reports.size(), 1u);
    EXPECT_EQ(recorder->reports[0], AnalyticsReport::LevelStarted("2"));
    ASSERT_EQ(trace.size(), 1u);
    // The trace wraps the report in an event of its own, and the report inside carries no
    // timestamp, unlike a line of the file.
    auto line = nlohmann::json::parse(trace[0]);
    EXPECT_EQ(line["event"], "analytics");
    EXPECT_EQ(line["report"], nlohmann::json::parse(R"({"event":"level_started","level":"2"})"));
}

}  // namespace
}  // namespace engine
