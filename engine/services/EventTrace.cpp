#include "engine/services/EventTrace.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"

namespace engine {
namespace {

EventTrace::Sink& sink() {
    static EventTrace::Sink s;
    return s;
}

// Names come from data files; a bad byte must not cost the line.
void AppendString(std::string& out, std::string_view text) {
    out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Shortest round trip of the value's own type, so a float is not printed widened.
template <typename F>
void AppendReal(std::string& out, F value) {
    if (!std::isfinite(value)) {
        out += "null";  // JSON has no infinity or NaN
        return;
    }
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    std::string_view written(text, ec == std::errc() ? end - text : 0);
    out += written;
    if (written.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void AppendValue(std::string& out, const TraceValue& value) {
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, TraceJson>) {
                auto parsed = nlohmann::ordered_json::parse(v.text, nullptr, false);
                if (parsed.is_discarded())
                    AppendString(out, v.text);  // kept as text rather than lost
                else
                    out += parsed.dump(-1, ' ', false,
                                       nlohmann::ordered_json::error_handler_t::replace);
            } else if constexpr (std::is_same_v<V, std::string>) {
                AppendString(out, v);
            } else if constexpr (std::is_same_v<V, bool>) {
                out += v ? "true" : "false";
            } else if constexpr (std::is_same_v<V, int64_t>) {
                out += std::to_string(v);
            } else {
                AppendReal(out, v);
            }
        },
        value);
}

}  // namespace

void EventTrace::SetSink(Sink s) {
    sink() = std::move(s);
}

bool EventTrace::enabled() {
    return static_cast<bool>(sink());
}

void EventTrace::Emit(std::string_view event, std::initializer_list<TraceField> fields) {
    // Stamped with the clock of the scene that runs the frame; 0 outside any scene.
    const Scene* scene = Scene::Current();
    EmitAt(scene ? scene->clock().frameCount : 0, scene ? scene->clock().time : 0.0, event, fields);
}

void EventTrace::EmitAt(long long frame, double time, std::string_view event,
                        std::initializer_list<TraceField> fields) {
    if (!sink()) return;
    std::string line = "{\"frame\":" + std::to_string(frame) + ",\"t\":";
    AppendReal(line, time);
    line += ",\"event\":";
    AppendString(line, event);
    for (const TraceField& f : fields) {
        line += ',';
        AppendString(line, f.name);
        line += ':';
        AppendValue(line, f.value);
    }
    line += '}';
    sink()(line);
}

}  // namespace engine
