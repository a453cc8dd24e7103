/*
 * Turns the text of a headless input script into a list of commands in time order, or into one
 * error message. Parse and Load both push their bytes through a ScriptReader, Load a chunk at a
 * time, so the same limits and checks hold for both. The reader gathers bytes into a line, parses
 * it at its line feed and stops at the first error. Finish takes a last line that has no line feed
 * and moves the script out, so it is called once, after every Feed has succeeded.
 */
#include "app/Script.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/core/Printable.h"

namespace app {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kSpaces = " \t\r\v\f";

// The words are views into `line`, so they last only as long as its buffer.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    for (size_t start = line.find_first_not_of(kSpaces); start != std::string_view::npos;) {
        size_t end = line.find_first_of(kSpaces, start);
        // For the last word end is npos; the count is then larger than what is left, and substr
        // stops at the end of the line.
        out.push_back(line.substr(start, end - start));
        start = end == std::string_view::npos ? end : line.find_first_not_of(kSpaces, end);
    }
    return out;
}

// The whole word must be one finite number: "1.5s" leaves end short of the word's end, and "inf"
// parses but fails isfinite. from_chars ignores the locale and takes no leading plus sign.
bool ParseNumber(std::string_view text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

std::string Quoted(std::string_view text) {
    return "'" + engine::Printable(text) + "'";
}

// Cuts a byte stream into lines within the limits and parses each as it completes.
class ScriptReader {
  public:
    ScriptReader(const std::string& fileName, std::string& error, glm::vec2 screen)
        : _fileName(fileName), _error(error), _screen(screen) {}

    // False once an error is in `error`; later bytes are not looked at.
    bool Feed(std::string_view bytes) {
        for (char byte : bytes) {
            // Counted before the check and with line feeds included, so a script of exactly
            // kMaxBytes still passes.
            if (++_bytes > Script::kMaxBytes)
                return Fail(engine::Printable(_fileName) + ": the script is larger than " +
                            std::to_string(Script::kMaxBytes) + " bytes");
            if (byte == '\n') {
                if (!EndLine()) return false;
                continue;
            }
            // A line of exactly 1024 bytes passes when a line feed comes next. EndLine has not
            // counted this line yet, hence _lineNo + 1.
            if (_line.size() == Script::kMaxLineBytes)
                return FailAt(_lineNo + 1, "the line is longer than " +
                                               std::to_string(Script::kMaxLineBytes) + " bytes");
            _line += byte;
        }
        return true;
    }

    std::optional<Script> Finish() {
        if (!_line.empty() && !EndLine()) return std::nullopt;
        return std::move(_script);
    }

  private:
    // Returns false so that callers can report and leave in one return statement.
    bool Fail(std::string message) {
        _error = std::move(message);
        return false;
    }
    bool FailAt(int lineNo, const std::string& what) {
        return Fail(engine::Printable(_fileName) + ":" + std::to_string(lineNo) + ": " + what);
    }

    // The comment is cut off before the words are split, so a # inside a click path ends the path
    // there. _line is cleared only after parsing, because the words point into it.
    bool EndLine() {
        ++_lineNo;
        std::string_view line = _line;
        if (_lineNo == 1 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
            line.remove_prefix(kByteOrderMark.size());
        bool ok = ParseLine(line.substr(0, line.find('#')));
        _line.clear();
        return ok;
    }

    bool ParseLine(std::string_view line) {
        auto words = Words(line);
        // Blank and comment lines add no command but have been counted, so later messages name the
        // right line.
        if (words.empty()) return true;
        auto fail = [&](const std::string& what) { return FailAt(_lineNo, what); };
        ScriptCommand c;
        c.line = _lineNo;
        if (!ParseNumber(words[0], c.time) || c.time < 0)
            return fail(Quoted(words[0]) + " is not a time in seconds");
        // Equal times are allowed and keep their order in the file; ScriptPlayer relies on times
        // that never go back.
        if (c.time < _lastTime)
            return fail("time " + engine::Printable(words[0]) + " comes before the line above it");
        _lastTime = c.time;
        if (words.size() < 2) return fail("a time needs a command after it");
        const std::string_view cmd = words[1];
        const size_t args = words.size() - 2;
        if (cmd == "hold" || cmd == "release") {
            if (args != 0) return fail(std::string(cmd) + " takes no arguments");
            c.kind = cmd == "hold" ? ScriptCommand::Kind::Hold : ScriptCommand::Kind::Release;
        } else if (cmd == "tap") {
            double x = 0, y = 0;
            if (args != 2 || !ParseNumber(words[2], x) || !ParseNumber(words[3], y))
                return fail("tap needs a pixel: tap <x> <y>");
            c.kind = ScriptCommand::Kind::Tap;
            c.pixel = {static_cast<float>(x), static_cast<float>(y)};
            // Checked as the float it is fed as: 719.9999999 rounds to 720.
            if (!(c.pixel.x >= 0 && c.pixel.x < _screen.x && c.pixel.y >= 0 &&
                  c.pixel.y < _screen.y))
                return fail("tap " + engine::Printable(words[2]) + " " +
                            engine::Printable(words[3]) + " is off the screen: 0 <= x < " +
                            std::to_string(static_cast<int>(_screen.x)) + ", 0 <= y < " +
                            std::to_string(static_cast<int>(_screen.y)));
        } else if (cmd == "click") {
            // Words split at spaces, so a path with a space in it counts as two arguments and is
            // refused.
            if (args != 1) return fail("click needs one object path: click <path>");
            c.kind = ScriptCommand::Kind::Click;
            c.argument = words[2];
        } else if (cmd == "key") {
            if (args != 1) return fail("key needs one key name: key <name>");
            c.kind = ScriptCommand::Kind::Key;
            c.argument = words[2];
        } else {
            return fail("unknown command " + Quoted(cmd) + " (hold, release, tap, click, key)");
        }
        _script.commands.push_back(std::move(c));
        return true;
    }

    // The caller's strings, held by reference: both must outlive the reader.
    const std::string& _fileName;
    std::string& _error;
    glm::vec2 _screen;
    Script _script;
    std::string _line;
    size_t _bytes = 0;
    int _lineNo = 0;
    double _lastTime = 0.0;
};

}  // namespace

std::optional<Script> Script::Parse(std::string_view text, const std::string& fileName,
                                    std::string& error, glm::vec2 screen) {
    ScriptReader reader(fileName, error, screen);
    if (!reader.Feed(text)) return std::nullopt;
    return reader.Finish();
}

std::optional<Script> Script::Load(const std::string& path, std::string& error, glm::vec2 screen) {
    std::error_code ignored;
    // On POSIX systems fopen can open a folder for reading and only the read fails, so folders are
    // caught first. If the check itself fails, fopen gives the reason.
    if (std::filesystem::is_directory(path, ignored)) {
        error = engine::Printable(path) + ": cannot read the script (it is a folder)";
        return std::nullopt;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         std::fclose);
    if (!file) {
        error = engine::Printable(path) + ": cannot read the script (" + std::strerror(errno) + ")";
        return std::nullopt;
    }
    ScriptReader reader(path, error, screen);
    char chunk[16384];
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart before
    // Finish can accept a script cut short.
    while (size_t n = std::fread(chunk, 1, sizeof chunk, file.get()))
        if (!reader.Feed({chunk, n})) return std::nullopt;
    if (std::ferror(file.get())) {
        error = engine::Printable(path) + ": cannot read the script (" + std::strerror(errno) + ")";
        return std::nullopt;
    }
    return reader.Finish();
}

}  // namespace app
