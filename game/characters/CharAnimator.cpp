/*
 * Maps animation types to controller parameters and switches a character between them. Awake finds
 * the Animator and fills the table, so it must run before the first request. SetAnimation compares
 * the requested entry with the current one, decides whether the request applies and then drives
 * the Animator. _current changes only when a request is applied, but each request is counted and
 * traced.
 */
#include "game/characters/CharAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/services/EventTrace.h"

namespace game {

void CharAnimator::Awake() {
    engine::GameObject& go = gameObject();
    engine::Animator* a = go.GetComponent<engine::Animator>();
    if (!a) a = go.GetComponentInChildren<engine::Animator>(true);
    animator = a;
    SetUp();
}

void CharAnimator::Start() {
    LoadManagers();
}

void CharAnimator::RegisterAnimation(AnimationType animationType, AnimationModel model) {
    _animations.insert_or_assign(animationType, std::move(model));
}

void CharAnimator::SetUp() {
    // The three false flags make each entry a one-shot trigger that can be interrupted and does
    // not fire again while current.
    auto trigger = [](std::string name) {
        return AnimationModel(std::move(name), false, false, false);
    };
    RegisterAnimation(AnimationType::Climb, trigger("Climb"));
    RegisterAnimation(AnimationType::Jump, trigger("Jump"));
    RegisterAnimation(AnimationType::IdleFirstGuy, trigger("IdleFirstGuy"));
    RegisterAnimation(AnimationType::Idle, trigger("Idle"));
    RegisterAnimation(AnimationType::Run, trigger("Running"));
    // The upper bound is left out, so the name is one of Death1 to Death4 and stays fixed until
    // SetUp runs again.
    RegisterAnimation(AnimationType::Death,
                      trigger("Death" + std::to_string(engine::Random::Range(1, 5))));
    RegisterAnimation(AnimationType::Dance,
                      trigger("Dance" + std::to_string(engine::Random::Range(1, 5))));
}

void CharAnimator::SetAnimation(AnimationType animationType, int level, bool active, bool interrupt,
                                bool isRandomized) {
    ++_requests;
    bool applied = false;
    engine::Animator* a = animator.get();
    auto next = _animations.find(animationType);
    // _current starts as Idle before any trigger has fired, so a first request for Idle counts as
    // a repeat and is not applied.
    auto current = _animations.find(_current);
    if (a && next != _animations.end() &&
        !(current != _animations.end() && current->second.isNoninterruptable && !interrupt)) {
        const AnimationModel& n = next->second;
        bool repeat = false;
        // Applies only between two triggers. Run requested while Run is current is a repeat and
        // changes nothing; Jump requested while Run is current resets "Running" and then fires
        // "Jump".
        if (current != _animations.end() && !current->second.isState() && !n.isState()) {
            repeat = animationType == _current && !n.shouldResetWhenTriggeredAgain;
            if (!repeat) a->ResetTrigger(current->second.animName());
        }
        if (!repeat) {
            applied = true;
            _current = animationType;
            if (n.isState()) {
                // A level of -1 selects the boolean parameter; with any other level the active
                // argument is ignored.
                if (level == -1)
                    a->SetBool(n.animName(), active);
                else
                    a->SetInteger(n.animName(), level);
            } else if (!isRandomized) {
                a->SetTrigger(n.animName());
            } else {
                // Play takes animName as a state name, so this path needs a state named like the
                // trigger.
                a->Play(n.animName(), 0, engine::Random::Range(0.0f, 1.0f));
            }
        }
    }
    engine::EventTrace::Emit("anim", {{"object", gameObject().name},
                                      {"animation", ToString(animationType)},
                                      {"applied", applied}});
}

RAILLEAP_COMPONENT(CharAnimator);

}  // namespace game
