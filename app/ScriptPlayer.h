#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "app/Script.h"

namespace engine {
class Input;
}

namespace app {

// Feeds a script's commands to the engine's input, each before the first frame whose time
// reaches the command's time. Holds press at the centre of the screen as it is then. Each command
// is traced with the frame it takes effect in: the one after the scene clock's frameCount, at
// frameTime.
class ScriptPlayer {
  public:
    // Finds the centre, in pixels, of the UI object at a path under the canvas; nullopt
    // when there is no such object at that moment.
    using Locator = std::function<std::optional<glm::vec2>(const std::string& path)>;

    ScriptPlayer(Script script, Locator locate)
        : _script(std::move(script)), _locate(std::move(locate)) {}

    // Feeds every command due by frameTime (seconds) to the scene's input.
    void Feed(double frameTime, engine::Input& input);
    bool finished() const { return _next >= _script.commands.size(); }

  private:
    void Run(const ScriptCommand& c, double frameTime, engine::Input& input);
    Script _script;
    Locator _locate;
    size_t _next = 0;
};

}  // namespace app
