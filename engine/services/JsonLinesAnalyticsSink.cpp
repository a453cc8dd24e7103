#include "engine/services/JsonLinesAnalyticsSink.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string UtcTimestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(ms));
    return buf;
}

}  // namespace

std::string JsonLinesAnalyticsSink::PathIn(const std::string& dataDir) {
    if (dataDir.empty()) return kFileName;
    return dataDir.back() == '/' ? dataDir + kFileName : dataDir + "/" + kFileName;
}

void JsonLinesAnalyticsSink::Send(const AnalyticsReport& report) {
    std::string line = report.ToJson();
    // The report is a JSON object; the timestamp goes in as its last member.
    line.pop_back();
    line += ",\"timestamp\":\"" + UtcTimestamp() + "\"}\n";

    bool ok = false;
    int error = 0;
    if (std::FILE* f = std::fopen(_path.c_str(), "a")) {
        ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
        if (!ok) error = errno;
        if (std::fclose(f) != 0 && ok) {
            ok = false;
            error = errno;
        }
    } else {
        error = errno;
    }
    _failed = !ok;
    if (!ok && !_reported) {
        _reported = true;
        Log::Error("analytics: cannot write " + _path + " (" + std::strerror(error) +
                   "); reports are not being saved");
    }
}

}  // namespace engine
