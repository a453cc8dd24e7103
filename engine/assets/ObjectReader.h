#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// Builds detached object trees from the JSON of templates and scenes (docs/resources.md).
// JSON-facing, like JsonDocument: Resources, SceneLoader, the tests and the fuzz target hand
// it parsed documents; other code loads through Resources and SceneLoader.
// Either the whole file builds or a LoadError naming the file, the object path and the field
// is thrown and nothing built survives. Resource fields are loaded on the way.
class ObjectReader {
  public:
    // Nesting of children below the top object. A template read for a resource field counts
    // as nested one level below the object whose field names it.
    static constexpr int kMaxDepth = 128;

    // A template: one object tree. file names the source in errors.
    static std::unique_ptr<GameObject> ReadTemplate(const nlohmann::json& doc,
                                                    const std::string& file);
    // A scene: {"roots": [object, ...]}.
    static std::vector<std::unique_ptr<GameObject>> ReadScene(const nlohmann::json& doc,
                                                              const std::string& file);
};

}  // namespace engine
