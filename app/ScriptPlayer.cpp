#include "app/ScriptPlayer.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/services/EventTrace.h"

namespace app {

void ScriptPlayer::Feed(double frameTime) {
    while (_next < _script.commands.size() &&
           engine::Time::Reached(frameTime, _script.commands[_next].time))
        Run(_script.commands[_next++]);
}

void ScriptPlayer::Run(const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    using engine::Input;
    switch (c.kind) {
        case Kind::Hold:
            engine::EventTrace::Emit("input", {{"command", "hold"}, {"line", c.line}});
            Input::FeedPointerDown(kScreenCentre);
            break;
        case Kind::Release:
            engine::EventTrace::Emit("input", {{"command", "release"}, {"line", c.line}});
            Input::FeedPointerUp(kScreenCentre);
            break;
        case Kind::Tap:
            engine::EventTrace::Emit("input", {{"command", "tap"},
                                               {"line", c.line},
                                               {"x", static_cast<double>(c.pixel.x)},
                                               {"y", static_cast<double>(c.pixel.y)}});
            Input::FeedPointerDown(c.pixel);
            Input::FeedPointerUp(c.pixel);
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
            Input::FeedPointerDown(*at);
            Input::FeedPointerUp(*at);
            break;
        }
        case Kind::Key:
            engine::EventTrace::Emit("input",
                                     {{"command", "key"}, {"line", c.line}, {"key", c.argument}});
            Input::FeedKeyDown(c.argument);
            break;
    }
}

}  // namespace app
