#include "engine/services/EventTrace.h"

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"

namespace engine {
namespace {

EventTrace::Sink& sink() {
    static EventTrace::Sink s;
    return s;
}

}  // namespace

void EventTrace::SetSink(Sink s) {
    sink() = std::move(s);
}

bool EventTrace::enabled() {
    return static_cast<bool>(sink());
}

void EventTrace::Emit(std::string_view event, std::initializer_list<TraceField> fields) {
    if (!sink()) return;
    nlohmann::ordered_json line;
    // Stamped with the clock of the scene that runs the frame; 0 outside any scene.
    const Scene* scene = Scene::Current();
    line["frame"] = scene ? scene->clock().frameCount : 0;
    line["t"] = scene ? scene->clock().time : 0.0;
    line["event"] = event;
    for (const TraceField& f : fields) {
        auto& slot = line[std::string(f.name)];
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, TraceJson>)
                    slot = nlohmann::ordered_json::parse(v.text);
                else
                    slot = v;
            },
            f.value);
    }
    // Names come from data files; a bad byte must not cost the line.
    sink()(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace engine
