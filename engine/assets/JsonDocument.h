#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/Resources.h"

namespace engine {

// Parsing of resource JSON with errors that a designer can act on.
// JSON-facing: the readers below and the tests take its parsed documents, so this header
// keeps nlohmann-json in its API. Code outside the loader that includes it links
// nlohmann_json itself; the rest of the engine and the game see only JSON-free headers.
class JsonDocument {
  public:
    // Deepest nesting of lists and objects in a file: room for objects nested
    // ObjectReader::kMaxDepth deep (two levels each) with fields of a few levels.
    static constexpr int kMaxNesting = 512;

    // Throws LoadError naming file and the line and column of the fault, or saying that the
    // text nests deeper than kMaxNesting.
    static nlohmann::json Parse(std::string_view text, const std::string& file);
    // The JSON of the resource at path when it holds kind; nullopt when it is missing or holds
    // another kind. Throws LoadError when it cannot be read or parsed.
    static std::optional<nlohmann::json> Read(std::string_view path, AssetKind kind);
    // Pretty text, two-space indent, short lists on one line; invalid UTF-8 in names set by
    // code is replaced.
    static std::string Write(const nlohmann::ordered_json& doc);
    // The start of value's compact text for an error message (at most 40 characters); reads
    // only what it shows, however large or deep the value is.
    static std::string Describe(const nlohmann::json& value);
    // What a JSON resource holds: a material has "shader", a scene "roots", else a template.
    static AssetKind KindOf(const nlohmann::json& doc);
};

}  // namespace engine
