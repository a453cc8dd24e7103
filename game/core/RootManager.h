#pragma once

#include <string_view>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "game/core/ManagerSlots.h"

namespace engine {
class Component;
class Scene;
}  // namespace engine

namespace game {

// The registry of the seven managers of a game scene, owned by that scene, so two scenes
// never share managers. Each manager writes its own slot when it wakes; the scene owns the
// managers, the slots are weak handles that read as empty once their manager is destroyed.
class RootManager : public engine::SceneSystem, public ManagerSlots {
  public:
    using SceneSystem::SceneSystem;

    // The registry of `scene` (made empty on first use), or of the scene `c` lives in.
    static RootManager& Of(engine::Scene& scene);
    static RootManager& Of(const engine::Component& c);
    // The registry of the scene whose frame is running, else of the newest scene, for hosts
    // and tools that drive one scene; nullptr when there is no scene.
    static RootManager* Current();

    // The class names of the managers whose slot is empty, in the order of the scene's
    // managers: LevelManager, GUIManager, AudioManager, GameplayManager, AnimationManager,
    // ShopManager, BestAdManager.
    std::vector<std::string_view> Missing() const;
    // Logs one line per missing manager, naming it and the scene; the loader of the game
    // scene calls this once every object is awake. Returns whether all seven are there.
    bool ReportMissing(std::string_view scenePath) const;
};

}  // namespace game
