#pragma once

namespace game {

class LevelManager;
class GUIManager;
class AudioManager;
class GameplayManager;
class AnimationManager;
class ShopManager;
class BestAdManager;

// The registry of the seven managers of the game scene. Each manager writes its own slot
// when it is created; the scene owns the managers, the registry only points at them.
class RootManager {
  public:
    RootManager() = delete;

    static inline LevelManager* levelManager = nullptr;
    static inline GUIManager* uiManager = nullptr;
    static inline AudioManager* audioManager = nullptr;
    static inline GameplayManager* gameplayManager = nullptr;
    static inline AnimationManager* animManager = nullptr;
    static inline ShopManager* shopManager = nullptr;
    static inline BestAdManager* adManager = nullptr;

    // Empties every slot; a new game scene (or a test) starts from here.
    static void Clear();

    // A manager that goes away empties its slot, if the slot still names it, so that no
    // slot ever points at a destroyed manager.
    template <class T>
    static void Release(T*& slot, const T* manager) {
        if (slot == manager) slot = nullptr;
    }
};

}  // namespace game
