#include "game/characters/CharAnimator.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/services/EventTrace.h"

namespace game {

void CharAnimator::Start() {
    LoadManagers();
}

void CharAnimator::SetAnimation(AnimationType animationType, int, bool, bool, bool) {
    _current = animationType;
    ++_requests;
    engine::EventTrace::Emit(
        "anim", {{"object", gameObject().name}, {"animation", ToString(animationType)}});
}

RAILLEAP_COMPONENT(CharAnimator);

}  // namespace game
