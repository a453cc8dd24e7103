/*
 * Fills a behaviour's manager handles from the shared registry and sends its delayed actions to
 * the animation manager.
 */
#include "game/core/DuoBehaviour.h"

#include "game/core/AnimationManager.h"

namespace game {

void DuoBehaviour::LoadManagers() {
    uiManager = RootManager::uiManager;
    levelManager = RootManager::levelManager;
    audioManager = RootManager::audioManager;
    animManager = RootManager::animManager;
    gameplayManager = RootManager::gameplayManager;
    shopManager = RootManager::shopManager;
    adManager = RootManager::adManager;
}

void DuoBehaviour::After(std::function<void()> action, float seconds) {
    // Before LoadManagers has run this handle is empty too, so the action runs at once.
    if (AnimationManager* a = animManager.get())
        a->CallAfter(std::move(action), seconds);
    else if (action)
        action();
}

}  // namespace game
