#include "game/core/DuoBehaviour.h"

#include "engine/core/Scene.h"
#include "game/core/AnimationManager.h"

namespace game {

void DuoBehaviour::LoadManagers() {
    // An object not (or no longer) in a scene has no managers: its handles read as empty.
    engine::Scene* scene = gameObject().scene();
    static_cast<ManagerSlots&>(*this) =
        scene ? ManagerSlots(RootManager::Of(*scene)) : ManagerSlots{};
}

void DuoBehaviour::After(std::function<void()> action, float seconds) {
    // Before LoadManagers has run this handle is empty too, so the action runs at once.
    if (AnimationManager* a = animManager.get())
        a->CallAfter(std::move(action), seconds);
    else if (action)
        action();
}

}  // namespace game
