#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/Resources.h"

namespace engine {

// Parsing of resource JSON with errors that a designer can act on.
class JsonDocument {
  public:
    // Throws LoadError naming file and the line and column of the fault.
    static nlohmann::json Parse(std::string_view text, const std::string& file);
    // The JSON of the resource at path when it holds kind; nullopt when it is missing or holds
    // another kind. Throws LoadError when it cannot be read or parsed.
    static std::optional<nlohmann::json> Read(std::string_view path, AssetKind kind);
    // Pretty text, two-space indent, short lists on one line; invalid UTF-8 in names set by
    // code is replaced.
    static std::string Write(const nlohmann::ordered_json& doc);
    // What a JSON resource holds: a material has "shader", a scene "roots", else a template.
    static AssetKind KindOf(const nlohmann::json& doc);
};

}  // namespace engine
