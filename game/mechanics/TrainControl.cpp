/*
 * Starts one shake of the object's position when the component starts; without fade-out, its
 * strength does not die down.
 */
#include "game/mechanics/TrainControl.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/motion/Tween.h"

namespace game {

void TrainControl::Start() {
    LoadManagers();
    engine::Tween::ShakePosition(
        transform(), ShakeSeconds, glm::vec3(ShakeStrength),
        {.vibrato = 6, .randomness = 7.0f, .snapping = false, .fadeOut = false});
}

RAILLEAP_COMPONENT(TrainControl);

}  // namespace game
