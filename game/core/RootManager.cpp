/*
 * Finds the manager registry of a scene and tells which of its slots are empty. Both component and
 * current-scene lookups end in the scene overload, so each scene answers with its own registry.
 * ReportMissing logs what Missing finds.
 */
#include "game/core/RootManager.h"

#include <cassert>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace game {

RootManager& RootManager::Of(engine::Scene& scene) {
    return scene.System<RootManager>();
}

// The component's object must be in a scene; DuoBehaviour::LoadManagers tests for that itself
// before it asks for the registry.
RootManager& RootManager::Of(const engine::Component& c) {
    engine::Scene* scene = c.gameObject().scene();
    assert(scene && "a manager's registry is reached from an object in a scene");
    return Of(*scene);
}

RootManager* RootManager::Current() {
    engine::Scene* scene = engine::Scene::Current();
    return scene ? &Of(*scene) : nullptr;
}

std::vector<std::string_view> RootManager::Missing() const {
    // A slot is looked up by its id alone: the registry stands below the managers' floors
    // and knows only their names.
    auto empty = [](const auto& slot) { return engine::Object::Resolve(slot.id()) == nullptr; };
    // The views point at string literals, so the list stays valid after the registry is gone.
    std::vector<std::string_view> missing;
    if (empty(levelManager)) missing.push_back("LevelManager");
    if (empty(uiManager)) missing.push_back("GUIManager");
    if (empty(audioManager)) missing.push_back("AudioManager");
    if (empty(gameplayManager)) missing.push_back("GameplayManager");
    if (empty(animManager)) missing.push_back("AnimationManager");
    if (empty(shopManager)) missing.push_back("ShopManager");
    if (empty(adManager)) missing.push_back("BestAdManager");
    return missing;
}

// With only the shop and ad slots empty, it logs two lines, ShopManager first, and returns false.
bool RootManager::ReportMissing(std::string_view scenePath) const {
    const std::vector<std::string_view> missing = Missing();
    for (std::string_view name : missing)
        engine::Log::Error(std::string(scenePath) + ": the scene has no " + std::string(name) +
                           "; calls to it do nothing");
    return missing.empty();
}

}  // namespace game
