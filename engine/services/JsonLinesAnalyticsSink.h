#pragma once

#include <string>

#include "engine/services/AnalyticsSink.h"

namespace engine {

// Appends each report as one JSON line, with a "timestamp" (UTC, ISO 8601, milliseconds),
// to a file, normally analytics.jsonl in the data directory. The file is opened for each
// report and closed again, so every line is on disk once Send returns. A file that cannot
// be written is reported once on the error log; later reports are tried again silently.
class JsonLinesAnalyticsSink : public AnalyticsSink {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit JsonLinesAnalyticsSink(std::string path) : _path(std::move(path)) {}
    static std::string PathIn(const std::string& dataDir);

    void Send(const AnalyticsReport& report) override;

    const std::string& path() const { return _path; }
    bool failed() const { return _failed; }

  private:
    std::string _path;
    bool _failed = false;
    bool _reported = false;
};

}  // namespace engine
