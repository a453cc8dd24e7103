#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The screen a headless run plays on unless --screen says otherwise, in pixels with the
// origin bottom left.
inline constexpr glm::vec2 kHeadlessScreen{720.0f, 1280.0f};

// One line of a headless input script: `<seconds> <command> [arguments]`.
struct ScriptCommand {
    enum class Kind { Hold, Release, Tap, Click, Key };
    double time = 0.0;
    Kind kind = Kind::Hold;
    glm::vec2 pixel{0.0f};  // tap: on the screen, 0 <= x < width, 0 <= y < height
    std::string argument;   // click: the object path under the canvas; key: the key name
    int line = 0;
};

// A whole script, in time order. See docs/headless.md for the format.
struct Script {
    // Past these a script is refused rather than read on: a script is typed or generated
    // a line per command, and a file with no line feeds (a device, a binary) must fail
    // fast instead of filling memory.
    static constexpr size_t kMaxBytes = 1 << 20;
    static constexpr size_t kMaxLineBytes = 1024;  // without the line feed

    std::vector<ScriptCommand> commands;

    // Parses text; on error returns nullopt with "<fileName>:<line>: <what>" in error. A
    // leading UTF-8 byte-order mark is skipped. Outside text in messages is escaped. Taps
    // must lie on a screen of `screen` pixels.
    static std::optional<Script> Parse(std::string_view text, const std::string& fileName,
                                       std::string& error, glm::vec2 screen = kHeadlessScreen);
    // Reads and parses a file as a stream, stopping at the first error; a file that cannot
    // be read, or is larger than the limits, is an error too.
    static std::optional<Script> Load(const std::string& path, std::string& error,
                                      glm::vec2 screen = kHeadlessScreen);
};

}  // namespace app
