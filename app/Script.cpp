#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {
namespace {

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

bool ParseNumber(const std::string& text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

std::optional<Script> Script::Parse(const std::string& text, const std::string& fileName,
                                    std::string& error) {
    Script script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    double last = 0.0;
    auto fail = [&](const std::string& what) {
        error = fileName + ":" + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = raw.substr(0, raw.find('#'));
        auto words = Words(line);
        if (words.empty()) continue;
        ScriptCommand c;
        c.line = lineNo;
        if (!ParseNumber(words[0], c.time) || c.time < 0)
            return fail("'" + words[0] + "' is not a time in seconds");
        if (c.time < last) return fail("time " + words[0] + " comes before the line above it");
        last = c.time;
        if (words.size() < 2) return fail("a time needs a command after it");
        const std::string& cmd = words[1];
        size_t args = words.size() - 2;
        if (cmd == "hold" || cmd == "release") {
            if (args != 0) return fail(cmd + " takes no arguments");
            c.kind = cmd == "hold" ? ScriptCommand::Kind::Hold : ScriptCommand::Kind::Release;
        } else if (cmd == "tap") {
            double x = 0, y = 0;
            if (args != 2 || !ParseNumber(words[2], x) || !ParseNumber(words[3], y))
                return fail("tap needs a pixel: tap <x> <y>");
            c.kind = ScriptCommand::Kind::Tap;
            c.pixel = {static_cast<float>(x), static_cast<float>(y)};
        } else if (cmd == "click") {
            if (args != 1) return fail("click needs one object path: click <path>");
            c.kind = ScriptCommand::Kind::Click;
            c.argument = words[2];
        } else if (cmd == "key") {
            if (args != 1) return fail("key needs one key name: key <name>");
            c.kind = ScriptCommand::Kind::Key;
            c.argument = words[2];
        } else {
            return fail("unknown command '" + cmd + "' (hold, release, tap, click, key)");
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

std::optional<Script> Script::Load(const std::string& path, std::string& error) {
    std::error_code ignored;
    // A folder opens like a file here but reads as empty, which would play no script at all.
    if (std::filesystem::is_directory(path, ignored)) {
        error = path + ": cannot read the script (it is a folder)";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the script";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

}  // namespace app
