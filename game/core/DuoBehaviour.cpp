#include "game/core/DuoBehaviour.h"

#include "game/core/AnimationManager.h"

namespace game {

void DuoBehaviour::LoadManagers() {
    static_cast<ManagerSlots&>(*this) = RootManager::Of(*this);
}

void DuoBehaviour::After(std::function<void()> action, float seconds) {
    if (AnimationManager* a = animManager.get())
        a->CallAfter(std::move(action), seconds);
    else if (action)
        action();
}

}  // namespace game
