#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

// Loads scene files into a live scene: every object is built and adopted first, then each
// root is woken, so every Awake has run before any Start and each Start sees all managers.
class SceneLoader {
  public:
    // The roots added to scene. Throws FileNotFoundError when no scene is at path and
    // LoadError when the file is malformed; in both cases the scene is left as it was.
    static std::vector<GameObject*> Load(Scene& scene, std::string_view path);
    // The same from parsed JSON; file names the source in errors.
    static std::vector<GameObject*> Load(Scene& scene, const nlohmann::json& doc,
                                         const std::string& file);
};

}  // namespace engine
