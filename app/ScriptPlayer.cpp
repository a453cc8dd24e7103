#include "app/ScriptPlayer.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/services/EventTrace.h"

namespace app {

void ScriptPlayer::Feed(double frameTime) {
    while (_next < _script.commands.size() &&
           engine::Time::Reached(frameTime, _script.commands[_next].time))
        Run(_script.commands[_next++], frameTime);
}

void ScriptPlayer::Run(const ScriptCommand& c, double frameTime) {
    using Kind = ScriptCommand::Kind;
    using engine::Input;
    // Fed between frames, the command takes effect in the frame about to run.
    auto trace = [&](std::string_view event, std::initializer_list<engine::TraceField> fields) {
        engine::EventTrace::EmitAt(engine::Time::frameCount + 1, frameTime, event, fields);
    };
    switch (c.kind) {
        case Kind::Hold:
            trace("input", {{"command", "hold"}, {"line", c.line}});
            Input::FeedPointerDown(kScreenCentre);
            break;
        case Kind::Release:
            trace("input", {{"command", "release"}, {"line", c.line}});
            Input::FeedPointerUp(kScreenCentre);
            break;
        case Kind::Tap:
            trace("input",
                  {{"command", "tap"}, {"line", c.line}, {"x", c.pixel.x}, {"y", c.pixel.y}});
            Input::FeedPointerDown(c.pixel);
            Input::FeedPointerUp(c.pixel);
            break;
        case Kind::Click: {
            std::optional<glm::vec2> at = _locate ? _locate(c.argument) : std::nullopt;
            if (!at) {
                trace("click_missing", {{"path", c.argument}, {"line", c.line}});
                break;
            }
            trace("input", {{"command", "click"},
                            {"line", c.line},
                            {"path", c.argument},
                            {"x", at->x},
                            {"y", at->y}});
            Input::FeedPointerDown(*at);
            Input::FeedPointerUp(*at);
            break;
        }
        case Kind::Key:
            trace("input", {{"command", "key"}, {"line", c.line}, {"key", c.argument}});
            Input::FeedKeyDown(c.argument);
            break;
    }
}

}  // namespace app
