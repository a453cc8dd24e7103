#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

namespace app {

// One line of a headless input script: `<seconds> <command> [arguments]`.
struct ScriptCommand {
    enum class Kind { Hold, Release, Tap, Click, Key };
    double time = 0.0;
    Kind kind = Kind::Hold;
    glm::vec2 pixel{0.0f};  // tap
    std::string argument;   // click: the object path under the canvas; key: the key name
    int line = 0;
};

// A whole script, in time order. See docs/headless.md for the format.
struct Script {
    std::vector<ScriptCommand> commands;

    // Parses text; on error returns nullopt with "<fileName>:<line>: <what>" in error.
    static std::optional<Script> Parse(const std::string& text, const std::string& fileName,
                                       std::string& error);
    // Reads and parses a file; a file that cannot be read is an error too.
    static std::optional<Script> Load(const std::string& path, std::string& error);
};

}  // namespace app
