#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/services/AnalyticsSink.h"

namespace engine {

// The analytics service the game reports level starts and ends to. Every report is also
// written to the event trace as "analytics". With no sink set, reports go only there.
class Analytics {
  public:
    static void SetSink(std::shared_ptr<AnalyticsSink> sink);
    static AnalyticsSink* sink();

    static void Send(const AnalyticsReport& report);
    static void LevelStarted(std::string level) { Send(AnalyticsReport::LevelStarted(level)); }
    static void LevelFinished(bool won, double score, std::string level,
                              std::map<std::string, std::string> properties = {}) {
        Send(AnalyticsReport::LevelFinished(won, score, std::move(level), std::move(properties)));
    }
};

}  // namespace engine
