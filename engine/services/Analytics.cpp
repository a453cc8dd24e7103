/*
 * Passes each report first to the event trace, then to the one sink shared by the whole process.
 */
#include "engine/services/Analytics.h"

#include "engine/services/EventTrace.h"

namespace engine {
namespace {

std::shared_ptr<AnalyticsSink>& current() {
    static std::shared_ptr<AnalyticsSink> s;
    return s;
}

}  // namespace

void Analytics::SetSink(std::shared_ptr<AnalyticsSink> sink) {
    current() = std::move(sink);
}

AnalyticsSink* Analytics::sink() {
    return current().get();
}

void Analytics::Send(const AnalyticsReport& report) {
    // Checked here so that no JSON is built while tracing is off.
    if (EventTrace::enabled())
        EventTrace::Emit("analytics", {{"report", TraceJson{report.ToJson()}}});
    if (current()) current()->Send(report);
}

}  // namespace engine
