#pragma once

#include <map>
#include <string>

namespace engine {

// One report for the analytics service. Two kinds exist: "level_started" (level) and
// "level_finished" (won, score, level, properties).
struct AnalyticsReport {
    std::string event;
    std::string level;  // the level number as decimal text
    bool won = false;
    double score = 0.0;
    std::map<std::string, std::string> properties;

    static AnalyticsReport LevelStarted(std::string level);
    static AnalyticsReport LevelFinished(bool won, double score, std::string level,
                                         std::map<std::string, std::string> properties = {});

    // The report as one JSON object, without a timestamp: {"event":...,"level":...,...}.
    std::string ToJson() const;
    friend bool operator==(const AnalyticsReport&, const AnalyticsReport&) = default;
};

}  // namespace engine
