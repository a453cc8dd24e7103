#pragma once

#include "engine/core/Behaviour.h"
#include "game/core/RootManager.h"

namespace game {

// Base of the game's behaviours that talk to managers: LoadManagers copies the registry
// into these fields once, and the behaviour calls the managers through them from then on.
// The scene creates every object before starting any, so a behaviour that loads in Start
// finds all seven.
class DuoBehaviour : public engine::Behaviour {
  public:
    GUIManager* uiManager = nullptr;
    LevelManager* levelManager = nullptr;
    AudioManager* audioManager = nullptr;
    AnimationManager* animManager = nullptr;
    GameplayManager* gameplayManager = nullptr;
    ShopManager* shopManager = nullptr;
    BestAdManager* adManager = nullptr;

    void LoadManagers();
};

}  // namespace game
