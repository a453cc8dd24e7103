/*
 * Plays a parsed script into the engine's input as the frames go by. Feed walks the commands in
 * order and stops at the first one not yet due, which is enough because the script is sorted by
 * time. Run traces a command and then feeds it.
 */
#include "app/ScriptPlayer.h"

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/EventTrace.h"
#include "engine/ui/Screen.h"

namespace app {

void ScriptPlayer::Feed(double frameTime, engine::Input& input) {
    // Commands that fall due together go to the same frame: with frames at 1.0 and 1.1, those at
    // 1.03 and 1.07 are both fed at 1.1.
    while (_next < _script.commands.size() &&
           engine::Time::Reached(frameTime, _script.commands[_next].time))
        Run(_script.commands[_next++], frameTime, input);
}

void ScriptPlayer::Run(const ScriptCommand& c, double frameTime, engine::Input& input) {
    using Kind = ScriptCommand::Kind;
    // Fed between frames, the command takes effect in the frame about to run.
    auto trace = [&](std::string_view event, std::initializer_list<engine::TraceField> fields) {
        // With frameCount 41 the trace says frame 42; with no current scene it says 1.
        const engine::Scene* scene = engine::Scene::Current();
        engine::EventTrace::EmitAt(scene ? scene->clock().frameCount + 1 : 1, frameTime, event,
                                   fields);
    };
    switch (c.kind) {
        case Kind::Hold:
            trace("input", {{"command", "hold"}, {"line", c.line}});
            input.FeedPointerDown(engine::Screen::size() * 0.5f);
            break;
        case Kind::Release:
            trace("input", {{"command", "release"}, {"line", c.line}});
            input.FeedPointerUp(engine::Screen::size() * 0.5f);
            break;
        case Kind::Tap:
            trace("input",
                  {{"command", "tap"}, {"line", c.line}, {"x", c.pixel.x}, {"y", c.pixel.y}});
            input.FeedPointerDown(c.pixel);
            input.FeedPointerUp(c.pixel);
            break;
        case Kind::Click: {
            // Looked up when the click is due, since the object may appear or move during the run.
            // One not found is traced and skipped, and the script goes on.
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
            input.FeedPointerDown(*at);
            input.FeedPointerUp(*at);
            break;
        }
        case Kind::Key:
            trace("input", {{"command", "key"}, {"line", c.line}, {"key", c.argument}});
            input.FeedKeyDown(c.argument);
            break;
    }
}

}  // namespace app
