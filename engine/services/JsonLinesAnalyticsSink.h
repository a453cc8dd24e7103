#pragma once

#include <string>

#include "engine/services/AnalyticsSink.h"

namespace engine {

// Appends each report as one JSON line, with a "timestamp" (UTC, ISO 8601, milliseconds),
// to a file, normally analytics.jsonl in the data directory. The file is opened for each
// report and closed again, so every line is handed to the system once Send returns.
//
// Every report is one whole line or nothing: the line goes out in one write on a file
// opened for appending; a write the disk cut short is cut back off the file, and a file
// found ending inside a line (a run killed mid-write) gets a line break before the report.
// Only a regular file is written: anything else in its place (a pipe, a device, a folder)
// is refused without waiting on it. A file that cannot be written is reported once on the
// error log; later reports are tried again silently.
class JsonLinesAnalyticsSink : public AnalyticsSink {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit JsonLinesAnalyticsSink(std::string path) : _path(std::move(path)) {}
    static std::string PathIn(const std::string& dataDir);

    void Send(const AnalyticsReport& report) override;

    const std::string& path() const { return _path; }
    // Whether the last report was not saved.
    bool failed() const { return _failed; }

  private:
    // Appends the line, returning "" or why it is not in the file.
    std::string Append(const std::string& line);

    std::string _path;
    bool _failed = false;
    bool _reported = false;
};

}  // namespace engine
