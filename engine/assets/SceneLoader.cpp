#include "engine/assets/SceneLoader.h"

#include "engine/assets/FileNotFoundError.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/ObjectReader.h"
#include "engine/assets/Resources.h"

namespace engine {

std::vector<GameObject*> SceneLoader::Load(Scene& scene, std::string_view path) {
    std::string p(path);
    auto doc = JsonDocument::Read(path, AssetKind::Scene);
    if (!doc) throw FileNotFoundError(p, "no scene at resource path \"" + p + "\"");
    return Load(scene, *doc, p + ".json");
}

std::vector<GameObject*> SceneLoader::Load(Scene& scene, const nlohmann::json& doc,
                                           const std::string& file) {
    auto built = ObjectReader::ReadScene(doc, file);
    std::vector<GameObject*> roots;
    for (auto& r : built)
        roots.push_back(scene.Adopt(std::move(r), nullptr, false));
    for (GameObject* r : roots)
        if (Object::Resolve(r->id())) scene.Wake(*r);
    return roots;
}

}  // namespace engine
