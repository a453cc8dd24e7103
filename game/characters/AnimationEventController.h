#pragma once

#include "engine/animation/AnimationEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "game/core/DuoBehaviour.h"

namespace game {

// Takes the footstep events of a character's clips: each leaves a footprint under the foot
// that touched, darkening and fading over 2.9 s and gone after 3 s; the player's own
// character also sounds the step.
class AnimationEventController : public DuoBehaviour, public engine::AnimationEventReceiver {
  public:
    engine::Ref<engine::GameObject> leftF;
    engine::Ref<engine::GameObject> rightF;
    bool isPlayer = false;

    // intParameter 1 is the left foot; any other value the right one.
    void FeetTouch(const engine::AnimationEvent& lOrR);

    void Start() override;
    void OnAnimationEvent(const engine::AnimationEvent& event) override;

    static void Describe(engine::SchemaBuilder<AnimationEventController>& s);
};

}  // namespace game
