#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "game/characters/AnimationType.h"
#include "game/core/DuoBehaviour.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

class CharAnimator;
class CharInteractor;

// A person of the queue: jumps towards the train, steps forward in the queue, and is given a
// fate exactly once: saved on a safe wagon, or dead by a wagon, a fall or the loss of the
// level. A saved person dances on its wagon and rides away; a dead one turns grey and
// collapses. Both go 3 s later, except those who collapse outside play, who stay until the
// level goes.
class CharMovement : public DuoBehaviour {
  public:
    static constexpr float LandingX = -7.35f;  // relative to the queue's parent
    static constexpr float LandingDrop = 0.8f;
    static constexpr float JumpHeight = 6.5f;
    static constexpr float JumpTime = 0.5f;
    static constexpr float FallHeight = 1.5f;  // world y below which a person has fallen
    static constexpr float SecondsToLeave = 3.0f;
    // A trap wagon's victim drops through the pit in its floor: to the pit's middle (within
    // these half sizes of the wagon's own space) and this far down, after a beat.
    static constexpr float PitHalfX = 0.3f, PitHalfZ = 0.6f;
    static constexpr float PitDrop = 2.0f;
    static constexpr float PitBeat = 0.1f, PitFallTime = 0.45f;
    // A kill wagon's victim is thrown up and back the way it jumped, tumbling, on top of
    // the backward push: that push runs along the track, with the wagon, and alone does not
    // part the body from the wagon.
    static constexpr float ThrowUp = 6.0f, ThrowBack = 4.0f, ThrowSpin = 9.0f;

    // Set in the level template on the person who stands first.
    bool isFirst = false;

    static void Describe(engine::SchemaBuilder<CharMovement>& s);

    // Sends the person along the jump arc to the landing line beside the track.
    void Jump();
    // Moves the person up to targetPos (relative to its parent) in jumpDelay - 0.01 s.
    void StepForward(glm::vec3 targetPos, bool isNewFirst);
    // The person landed on the safe wagon newParent: a coin, "Good", confetti and a dance
    // riding the wagon; or, once the queue is empty, the level is won (nothing else).
    void Survive(engine::GameObject* newParent);
    // Ends the person. force pushes the body backwards by forceP. With justdie the death
    // plays no effect, does not count and leaves the body; otherwise it counts against the
    // level (while in play) and the body goes 3 s later.
    void Die(bool force, float forceP, bool justdie);

    bool isDead() const { return _isDead; }

    void Start() override;
    // The fall rule, at every physics step.
    void FixedUpdate() override;

  private:
    float StepTime() const;
    void SetAnimation(AnimationType type);
    void GreyOut();
    void Push(float forceP);
    void DropIntoPit();
    void ThrowOff();
    void LetGo();
    void RemoveConstraints();

    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<CharAnimator> animator;
    engine::Ref<CharInteractor> interactor;
    bool _isDead = false;
    glm::vec3 _jumpedFrom{0.0f};  // world position the last jump started from
    bool _jumped = false;
};

}  // namespace game
