#include "engine/assets/JsonDocument.h"

#include <algorithm>

#include "engine/assets/LoadError.h"

namespace engine {

namespace {

// Whether the lists and objects of text nest deeper than limit. Brackets inside strings do
// not count; text that is not JSON is left for the parser to report.
bool NestsDeeper(std::string_view text, int limit) {
    int level = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++level > limit) return true;
        } else if (c == ']' || c == '}') {
            --level;
        }
    }
    return false;
}

// Appends j's compact text to out, stopping soon after out holds limit characters. Each
// level writes a character before going deeper, so the walk never goes deeper than limit.
void Brief(const nlohmann::json& j, size_t limit, std::string& out) {
    auto text = [](const nlohmann::json& scalar) {
        return scalar.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    if (!j.is_structured()) {
        out += text(j);
        return;
    }
    out += j.is_object() ? '{' : '[';
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (out.size() > limit) return;
        if (!first) out += ',';
        first = false;
        if (j.is_object()) out += text(it.key()) + ":";
        Brief(*it, limit, out);
    }
    out += j.is_object() ? '}' : ']';
}

}  // namespace

nlohmann::json JsonDocument::Parse(std::string_view text, const std::string& file) {
    // The library builds the tree without recursion, but everything that walks it afterwards
    // recurses, so deep text is refused before it is built. (The library's parse callback
    // could count levels too, but with it a list of n objects takes time in n squared.)
    if (NestsDeeper(text, kMaxNesting))
        throw LoadError(
            file, "", "",
            "lists and objects nest deeper than " + std::to_string(kMaxNesting) + " levels");
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors, and numbers too large for a double, which the library reports apart.
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        std::string what = e.what();
        size_t cut = what.find("] ");
        throw LoadError(
            file, "", "",
            "not valid JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2)));
    }
}

std::optional<nlohmann::json> JsonDocument::Read(std::string_view path, AssetKind kind) {
    auto file = Resources::Locate(path, ".json");
    if (!file) return std::nullopt;
    std::string name = std::string(path) + ".json";
    nlohmann::json doc = Parse(Resources::ReadBytes(*file, name), name);
    if (KindOf(doc) != kind) return std::nullopt;
    return doc;
}

std::string JsonDocument::Describe(const nlohmann::json& value) {
    constexpr size_t kShown = 40;
    std::string text;
    Brief(value, kShown, text);
    return text.size() > kShown ? text.substr(0, kShown - 3) + "..." : text;
}

namespace {

std::string Scalar(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Like the library's pretty printer, but lists of plain values stay on one line, so a
// position reads [0.0, 1.5, 0.0].
void Pretty(const nlohmann::ordered_json& j, int indent, std::string& out) {
    bool flat = j.is_array() &&
                std::none_of(j.begin(), j.end(), [](const auto& e) { return e.is_structured(); });
    if (!j.is_structured() || j.empty() || flat) {
        if (!j.is_array()) {
            out += j.is_object() ? "{}" : Scalar(j);
            return;
        }
        out += "[";
        for (size_t i = 0; i < j.size(); ++i)
            out += (i ? ", " : "") + Scalar(j[i]);
        out += "]";
        return;
    }
    const std::string pad(indent + 2, ' ');
    out += j.is_object() ? "{\n" : "[\n";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        out += (first ? "" : ",\n") + pad;
        first = false;
        if (j.is_object()) out += Scalar(it.key()) + ": ";
        Pretty(*it, indent + 2, out);
    }
    out += '\n';
    out.append(static_cast<size_t>(indent), ' ');
    out += j.is_object() ? '}' : ']';
}

}  // namespace

std::string JsonDocument::Write(const nlohmann::ordered_json& doc) {
    std::string out;
    Pretty(doc, 0, out);
    return out + "\n";
}

AssetKind JsonDocument::KindOf(const nlohmann::json& doc) {
    if (doc.is_object() && doc.contains("shader")) return AssetKind::Material;
    if (doc.is_object() && doc.contains("roots")) return AssetKind::Scene;
    return AssetKind::Template;
}

}  // namespace engine
