#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/core/RootManager.h"

namespace game {

// Base of the game's behaviours that talk to managers: LoadManagers copies the registry of
// the behaviour's own scene into these handles once, and the behaviour calls the managers
// through them from then on.
// The scene creates every object before starting any, so a behaviour that loads in Start
// finds all seven. A handle whose manager is missing or destroyed reads as empty: every
// call through one checks it first.
class DuoBehaviour : public engine::Behaviour, public ManagerSlots {
  public:
    void LoadManagers();
    // Runs action after `seconds` through the animation manager's deferred calls; in a scene
    // without one (reported at load) it runs at once, so play never waits for a call that
    // cannot come.
    void After(std::function<void()> action, float seconds);
};

}  // namespace game
