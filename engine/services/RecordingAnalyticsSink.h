#pragma once

#include <vector>

#include "engine/services/AnalyticsSink.h"

namespace engine {

// Keeps every report in memory, in order; tests read them back.
class RecordingAnalyticsSink : public AnalyticsSink {
  public:
    void Send(const AnalyticsReport& report) override { reports.push_back(report); }
    std::vector<AnalyticsReport> reports;
};

}  // namespace engine
