/*
 * Builds the two kinds of report and writes them as JSON, where the event name alone decides which
 * fields appear.
 */
#include "engine/services/AnalyticsReport.h"

#include <nlohmann/json.hpp>

namespace engine {

AnalyticsReport AnalyticsReport::LevelStarted(std::string level) {
    AnalyticsReport r;
    r.event = "level_started";
    r.level = std::move(level);
    return r;
}

AnalyticsReport AnalyticsReport::LevelFinished(bool won, double score, std::string level,
                                               std::map<std::string, std::string> properties) {
    AnalyticsReport r;
    r.event = "level_finished";
    r.won = won;
    r.score = score;
    r.level = std::move(level);
    r.properties = std::move(properties);
    return r;
}

std::string AnalyticsReport::ToJson() const {
    // Ordered, so the members come out as they are set here, not sorted by name.
    nlohmann::ordered_json j;
    j["event"] = event;
    if (event == "level_finished") {
        j["won"] = won;
        j["score"] = score;
        j["level"] = level;
        // Set before the loop, so a report without properties still has the member, as an empty
        // object.
        j["properties"] = nlohmann::ordered_json::object();
        for (const auto& [k, v] : properties)
            j["properties"][k] = v;
    } else {
        j["level"] = level;
    }
    // Bytes that are not valid UTF-8 are replaced; the default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
