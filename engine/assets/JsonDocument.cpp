#include "engine/assets/JsonDocument.h"

#include "engine/assets/LoadError.h"

namespace engine {

nlohmann::json JsonDocument::Parse(std::string_view text, const std::string& file) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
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

std::string JsonDocument::Write(const nlohmann::ordered_json& doc) {
    return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

AssetKind JsonDocument::KindOf(const nlohmann::json& doc) {
    if (doc.is_object() && doc.contains("shader")) return AssetKind::Material;
    if (doc.is_object() && doc.contains("roots")) return AssetKind::Scene;
    return AssetKind::Template;
}

}  // namespace engine
