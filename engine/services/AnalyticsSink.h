#pragma once

#include "engine/services/AnalyticsReport.h"

namespace engine {

// Where analytics reports go. Sinks never throw: a transport that fails says so itself
// and play goes on.
class AnalyticsSink {
  public:
    virtual ~AnalyticsSink() = default;
    virtual void Send(const AnalyticsReport& report) = 0;
};

}  // namespace engine
