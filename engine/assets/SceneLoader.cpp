/*
 * Builds all the object trees of a scene from a resource file or from JSON text, and only then
 * hands them to the live scene, so a parse or build error never touches it.
 */
#include "engine/assets/SceneLoader.h"

#include "engine/assets/FileNotFoundError.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/ObjectReader.h"
#include "engine/assets/Resources.h"

namespace engine {
namespace {

std::vector<std::unique_ptr<GameObject>> Build(const nlohmann::json& doc, const std::string& file) {
    try {
        return ObjectReader::ReadScene(doc, file);
    } catch (LoadError& e) {
        // Adds the scene's file, so an error from something it refers to shows where the reference
        // began.
        e.ReferredBy(file);
        throw;
    }
}

std::vector<GameObject*> Place(Scene& scene, std::vector<std::unique_ptr<GameObject>> built) {
    std::vector<GameObject*> roots;
    for (auto& r : built)
        roots.push_back(scene.Adopt(std::move(r), nullptr, false));
    // Starts only after the last root is adopted, so waking objects find the other roots in place.
    // A root whose id no longer resolves by its turn is not woken.
    for (GameObject* r : roots)
        if (Object::Resolve(r->id())) scene.Wake(*r);
    return roots;
}

}  // namespace

std::vector<std::unique_ptr<GameObject>> SceneLoader::Read(std::string_view path) {
    std::string p(path);
    auto doc = JsonDocument::Read(path, AssetKind::Scene);
    if (!doc)
        throw FileNotFoundError(p, AssetKindName(AssetKind::Scene),
                                "no scene at resource path \"" + p + "\"");
    return Build(*doc, p + ".json");
}

std::vector<GameObject*> SceneLoader::Load(Scene& scene, std::string_view path) {
    return Place(scene, Read(path));
}

std::vector<GameObject*> SceneLoader::LoadText(Scene& scene, std::string_view text,
                                               const std::string& file) {
    return Place(scene, Build(JsonDocument::Parse(text, file), file));
}

}  // namespace engine
