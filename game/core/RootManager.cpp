#include "game/core/RootManager.h"

#include <cassert>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/audio/AudioManager.h"
#include "game/core/AnimationManager.h"
#include "game/core/GameplayManager.h"
#include "game/core/LevelManager.h"
#include "game/rewards/BestAdManager.h"
#include "game/shop/ShopManager.h"
#include "game/ui/GUIManager.h"

namespace game {

RootManager& RootManager::Of(engine::Scene& scene) {
    return scene.System<RootManager>();
}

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
    std::vector<std::string_view> missing;
    if (!levelManager) missing.push_back("LevelManager");
    if (!uiManager) missing.push_back("GUIManager");
    if (!audioManager) missing.push_back("AudioManager");
    if (!gameplayManager) missing.push_back("GameplayManager");
    if (!animManager) missing.push_back("AnimationManager");
    if (!shopManager) missing.push_back("ShopManager");
    if (!adManager) missing.push_back("BestAdManager");
    return missing;
}

bool RootManager::ReportMissing(std::string_view scenePath) const {
    const std::vector<std::string_view> missing = Missing();
    for (std::string_view name : missing)
        engine::Log::Error(std::string(scenePath) + ": the scene has no " + std::string(name) +
                           "; calls to it do nothing");
    return missing.empty();
}

}  // namespace game
