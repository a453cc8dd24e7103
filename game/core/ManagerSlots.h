#pragma once

#include "engine/core/Object.h"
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

// The manager in `slot` seen through an interface that a lower floor declares and the
// manager implements, for code that may not include the manager's own header; nullptr when
// the slot is empty or the manager does not implement it.
template <class Interface, class Manager>
Interface* Through(const engine::Ref<Manager>& slot) {
    return dynamic_cast<Interface*>(engine::Object::Resolve(slot.id()));
}

}  // namespace game
