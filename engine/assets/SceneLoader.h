#pragma once

#include <memory>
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
    // The same from the JSON text of a scene; file names the source in errors.
    static std::vector<GameObject*> LoadText(Scene& scene, std::string_view text,
                                             const std::string& file);
    // The trees of the scene at path, built in no scene and never woken. Throws like Load.
    static std::vector<std::unique_ptr<GameObject>> Read(std::string_view path);
};

}  // namespace engine
