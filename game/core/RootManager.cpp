#include "game/core/RootManager.h"

namespace game {

void RootManager::Clear() {
    levelManager = nullptr;
    uiManager = nullptr;
    audioManager = nullptr;
    gameplayManager = nullptr;
    animManager = nullptr;
    shopManager = nullptr;
    adManager = nullptr;
}

}  // namespace game
