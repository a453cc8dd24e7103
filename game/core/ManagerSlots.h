#pragma once

#include "engine/core/Ref.h"

namespace game {

class LevelManager;
class GUIManager;
class AudioManager;
class GameplayManager;
class AnimationManager;
class ShopManager;
class BestAdManager;

// The seven managers of a game scene as weak handles: the scene's registry holds one set and
// each behaviour that talks to managers copies it. A handle reads as empty once its manager
// is destroyed.
struct ManagerSlots {
    engine::Ref<GUIManager> uiManager;
    engine::Ref<LevelManager> levelManager;
    engine::Ref<AudioManager> audioManager;
    engine::Ref<AnimationManager> animManager;
    engine::Ref<GameplayManager> gameplayManager;
    engine::Ref<ShopManager> shopManager;
    engine::Ref<BestAdManager> adManager;
};

}  // namespace game
