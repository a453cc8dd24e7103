#include "app/ScriptPlayer.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/services/EventTrace.h"

namespace app {

void ScriptPlayer::Feed(double frameTime, engine::Input& input) {
    while (_next < _script.commands.size() &&
           engine::Time::Reached(frameTime, _script.commands[_next].time))
        Run(_script.commands[_next++], input);
}

void ScriptPlayer::Run(const ScriptCommand& c, engine::Input& input) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
        case Kind::Hold:
            engine::EventTrace::Emit("input", {{"command", "hold"}, {"line", c.line}});
            input.FeedPointerDown(kScreenCentre);
            break;
        case Kind::Release:
            engine::EventTrace::Emit("input", {{"command", "release"}, {"line", c.line}});
            input.FeedPointerUp(kScreenCentre);
            break;
        case Kind::Tap:
            engine::EventTrace::Emit("input", {{"command", "tap"},
                                               {"line", c.line},
                                               {"x", static_cast<double>(c.pixel.x)},
                                               {"y", static_cast<double>(c.pixel.y)}});
            input.FeedPointerDown(c.pixel);
            input.FeedPointerUp(c.pixel);
            break;
        case Kind::Click: {
            std::optional<glm::vec2> at = _locate ? _locate(c.argument) : std::nullopt;
            if (!at) {
                engine::EventTrace::Emit("click_missing", {{"path", c.argument}, {"line", c.line}});
                break;
            }
            engine::EventTrace::Emit("input", {{"command", "click"},
                                               {"line", c.line},
                                               {"path", c.argument},
                                               {"x", static_cast<double>(at->x)},
                                               {"y", static_cast<double>(at->y)}});
            input.FeedPointerDown(*at);
            input.FeedPointerUp(*at);
            break;
        }
        case Kind::Key:
            engine::EventTrace::Emit("input",
                                     {{"command", "key"}, {"line", c.line}, {"key", c.argument}});
            input.FeedKeyDown(c.argument);
            break;
    }
}

}  // namespace app
