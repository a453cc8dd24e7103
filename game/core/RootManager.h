#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace game {

class LevelManager;
class GUIManager;
class AudioManager;
class GameplayManager;
class AnimationManager;
class ShopManager;
class BestAdManager;

// The registry of the seven managers of the game scene. Each manager writes its own slot
// when it wakes; the scene owns the managers, the slots are weak handles that read as empty
// once their manager is destroyed.
class RootManager {
  public:
    RootManager() = delete;

    static inline engine::Ref<LevelManager> levelManager;
    static inline engine::Ref<GUIManager> uiManager;
    static inline engine::Ref<AudioManager> audioManager;
    static inline engine::Ref<GameplayManager> gameplayManager;
    static inline engine::Ref<AnimationManager> animManager;
    static inline engine::Ref<ShopManager> shopManager;
    static inline engine::Ref<BestAdManager> adManager;

    // Empties every slot; a new game scene (or a test) starts from here.
    static void Clear();

    // The class names of the managers whose slot is empty, in the order above.
    static std::vector<std::string_view> Missing();
    // Logs one line per missing manager, naming it and the scene; the loader of the game
    // scene calls this once every object is awake. Returns whether all seven are there.
    static bool ReportMissing(std::string_view scenePath);
};

}  // namespace game
