#include "game/characters/CharMovement.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/assets/Material.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/motion/Tween.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/services/EventTrace.h"
#include "game/audio/AudioManager.h"
#include "game/characters/CharAnimator.h"
#include "game/characters/CharInteractor.h"
#include "game/characters/QueueHost.h"
#include "game/characters/ScreenProjection.h"
#include "game/core/AnimationManager.h"
#include "game/data/TransformExtensions.h"

namespace game {
namespace {

// The cause of a death, from the arguments its callers pass: a trap wagon (no push, 20), a
// kill wagon (push 5), a fall (push 20) and the loss of the level (no push, just die).
const char* CauseOf(bool force, float forceP, bool justdie) {
    if (!force) return justdie ? "lost" : "trap";
    // The comparison is exact because the kill wagon's caller passes the same literal 5. A fall
    // outside play sets justdie too, yet is reported as "fall", since force is looked at first.
    return forceP == 5.0f ? "kill" : "fall";
}

constexpr glm::vec3 kFacingTrain{0.0f, -90.0f, 0.0f};
constexpr glm::vec3 kFacingCamera{0.0f, -180.0f, 0.0f};
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr engine::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kGreyTime = 0.25f;
constexpr float kDeathPoseDelay = 0.15f;

// A colour property of a renderer's own material, for the colour animations.
template <const char* Property>
engine::Tween FadeColor(engine::Renderer& r, engine::Color to) {
    // Getter and setter ask the renderer for its material at each call, so a material that goes
    // away during the fade is skipped and not written through a stale pointer.
    return engine::Tween::To(
        r,
        [](engine::Renderer& x) {
            engine::Material* m = x.material();
            return m ? m->GetColor(Property) : engine::Color{};
        },
        [](engine::Renderer& x, engine::Color c) {
            if (engine::Material* m = x.material()) m->SetColor(Property, c);
        },
        to, kGreyTime);
}
// These are named arrays because a string literal cannot be a template argument.
constexpr char kMainColor[] = "_Color";
constexpr char kDimCurve[] = "_ColorDimCurve";
constexpr char kOutline[] = "_OutlineColor";

}  // namespace

void CharMovement::Describe(engine::SchemaBuilder<CharMovement>& s) {
    s.Field<&CharMovement::isFirst>("isFirst");
}

void CharMovement::Start() {
    LoadManagers();
    engine::GameObject& go = gameObject();
    rigidbody = go.GetComponent<engine::Rigidbody>();
    animator = go.GetComponent<CharAnimator>();
    interactor = go.GetComponent<CharInteractor>();
    if (!interactor) interactor = go.GetComponentInChildren<CharInteractor>(true);
    if (isFirst) {
        engine::Tween::Rotate(transform(), kFacingTrain, 0.01f);
        SetAnimation(AnimationType::IdleFirstGuy);
    }
}

float CharMovement::StepTime() const {
    const QueueHost* gm = Through<const QueueHost>(gameplayManager);
    return (gm ? gm->JumpDelay() : 0.085f) - 0.01f;
}

void CharMovement::SetAnimation(AnimationType type) {
    if (CharAnimator* a = animator.get()) a->SetAnimation(type, -1, true, false, false);
}

void CharMovement::Jump() {
    if (audioManager) audioManager->PlaySfx("Jump", 1.0f, false);
    SetAnimation(AnimationType::Jump);
    engine::Transform& t = transform();
    _jumpedFrom = t.position();
    _jumped = true;
    // A waiting person is kinematic, moved only by its steps; from the jump on, physics
    // decides where it lands or falls.
    LetGo();
    // Every jump lands on the same line beside the track.
    glm::vec3 to{LandingX, t.localPosition.y - LandingDrop, t.localPosition.z};
    engine::Tween::LocalJump(t, to, JumpHeight, 1, JumpTime);
}

void CharMovement::StepForward(glm::vec3 targetPos, bool isNewFirst) {
    engine::EventTrace::Emit("step_forward", {{"first", isNewFirst}});
    SetAnimation(AnimationType::Run);
    engine::Transform& t = transform();
    if (isNewFirst) engine::Tween::Rotate(t, kFacingTrain, StepTime());
    // The completion callback can come after the person has been destroyed, so it goes through a
    // reference it can test.
    engine::Ref<CharMovement> self(this);
    engine::Tween::LocalMove(t, targetPos, StepTime())
        .SetEase(engine::Ease::OutBounce)
        .OnComplete([self, isNewFirst] {
            if (self)
                self->SetAnimation(isNewFirst ? AnimationType::IdleFirstGuy : AnimationType::Idle);
        });
}

void CharMovement::Survive(engine::GameObject* newParent) {
    QueueHost* gm = Through<QueueHost>(gameplayManager);
    if (!gm || gm->CurrentState() != GameState::InGame) return;
    engine::Scene& scene = *gameObject().scene();
    if (gm->QueueIsEmpty()) {
        // The landing that wins the level is neither celebrated nor saved: the person is left
        // where it landed, like those landing after it.
        gm->RunWinStage();
        return;
    }
    if (_isDead) return;
    gm->GainCoin(WorldToScreenPoint(scene, transform().position()));
    _isDead = true;
    gm->NoteSaved();
    engine::EventTrace::Emit("saved", {{"object", gameObject().name}, {"coins", gm->CoinCount()}});
    if (audioManager) audioManager->PlaySfx("Good", 1.0f, false);

    engine::Transform& t = transform();
    engine::GameObject* confetti = nullptr;
    if (const engine::GameObject* prefab = gm->Prefab("Confetti"))
        confetti = engine::Instantiate(*prefab, t.position() + glm::vec3(0.0f, 1.0f, 0.0f),
                                       t.rotation(), &t);
    engine::Tween::Rotate(t, kFacingCamera, 0.0f);
    if (newParent) {
        t.SetParent(&newParent->transform());
        // Riding the wagon: the body follows the wagon instead of sliding on it.
        if (engine::Rigidbody* body = rigidbody.get()) body->isKinematic = true;
    }
    SetAnimation(AnimationType::Dance);
    scene.Destroy(&gameObject(), SecondsToLeave);
    if (confetti) scene.Destroy(confetti, SecondsToLeave);
}

void CharMovement::Die(bool force, float forceP, bool justdie) {
    if (_isDead) return;
    _isDead = true;
    LetGo();  // one who still waited collapses under physics too
    QueueHost* gm = Through<QueueHost>(gameplayManager);
    const bool counted = !justdie && gm && gm->CurrentState() == GameState::InGame;
    const char* cause = CauseOf(force, forceP, justdie);
    engine::EventTrace::Emit(
        "death", {{"object", gameObject().name}, {"cause", cause}, {"counted", counted}});
    if (justdie) {
        RemoveConstraints();
        engine::Ref<CharMovement> self(this);
        auto pose = [self] {
            if (self) self->SetAnimation(AnimationType::Death);
        };
        After(pose, kDeathPoseDelay);
        GreyOut();
        if (force) Push(forceP);
        return;  // the body stays where it fell until the level goes
    }
    if (force) Push(forceP);
    if (audioManager) audioManager->PlaySfx("Death", 1.0f, false);
    GreyOut();
    RemoveConstraints();
    SetAnimation(AnimationType::Death);
    if (std::string_view(cause) == "trap") DropIntoPit();
    if (std::string_view(cause) == "kill") ThrowOff();
    gameObject().scene()->Destroy(&gameObject(), SecondsToLeave);
    if (gm) gm->TryLose();
}

void CharMovement::GreyOut() {
    // The body is the skinned mesh that carries the character's material; the hat on the
    // head greys with it. The first renderer in the tree would be the hat alone.
    std::vector<engine::Renderer*> parts;
    engine::GameObject& go = gameObject();
    if (auto* body = go.GetComponentInChildren<engine::SkinnedMeshRenderer>(true))
        parts.push_back(body);
    if (engine::GameObject* hat = TransformExtensions::FindObjectWithName(transform(), "HatPlace"))
        for (engine::Renderer* r : hat->GetComponentsInChildren<engine::Renderer>(true))
            parts.push_back(r);
    for (engine::Renderer* r : parts) {
        if (!r->material()) continue;
        FadeColor<kMainColor>(*r, kGrey);
        FadeColor<kDimCurve>(*r, kGrey);
        FadeColor<kOutline>(*r, kBlack);
    }
}

// A velocity change does not depend on mass, so forceP is the speed added: 5 gives 5 units per
// second towards negative z, however heavy the body is.
void CharMovement::Push(float forceP) {
    // The world's backward direction, whatever the person's own facing.
    if (engine::Rigidbody* body = rigidbody.get())
        body->AddForce({0.0f, 0.0f, -forceP}, engine::ForceMode::VelocityChange);
}

void CharMovement::DropIntoPit() {
    // The wagon carries the body (its parent), so the drop runs in the wagon's space, and the
    // body follows its transform alone: the wagon's floor does not hold it up.
    if (engine::Rigidbody* body = rigidbody.get()) body->isKinematic = true;
    engine::Transform& t = transform();
    const glm::vec3 at = t.localPosition;
    const glm::vec3 to{std::clamp(at.x, -PitHalfX, PitHalfX), at.y - PitDrop,
                       std::clamp(at.z, -PitHalfZ, PitHalfZ)};
    engine::Tween::LocalMove(t, to, PitFallTime).SetDelay(PitBeat).SetEase(engine::Ease::InQuad);
}

void CharMovement::ThrowOff() {
    engine::Rigidbody* body = rigidbody.get();
    if (!body) return;
    glm::vec3 back{0.0f};
    if (_jumped) {
        const glm::vec3 way = _jumpedFrom - transform().position();
        const glm::vec2 flat{way.x, way.z};
        if (glm::length(flat) > 1e-3f) {
            const glm::vec2 unit = glm::normalize(flat);
            back = {unit.x, 0.0f, unit.y};
        }
    }
    body->AddForce(back * ThrowBack + glm::vec3(0.0f, ThrowUp, 0.0f),
                   engine::ForceMode::VelocityChange);
    // Head over heels, about the axis across the way it flies.
    const glm::vec3 across =
        glm::length(back) > 0.0f ? glm::vec3(back.z, 0.0f, -back.x) : glm::vec3(1.0f, 0.0f, 0.0f);
    body->AddTorque(across * ThrowSpin, engine::ForceMode::VelocityChange);
}

void CharMovement::LetGo() {
    if (engine::Rigidbody* body = rigidbody.get()) body->isKinematic = false;
}

void CharMovement::RemoveConstraints() {
    // With no constraints left, physics can move and turn the body about every axis, which lets it
    // topple.
    if (engine::Rigidbody* body = rigidbody.get())
        body->SetConstraints(engine::RigidbodyConstraints::None);
}

void CharMovement::FixedUpdate() {
    const float height = transform().position().y;
    if (height >= FallHeight) return;
    const QueueHost* gm = Through<const QueueHost>(gameplayManager);
    if (gm && gm->CurrentState() == GameState::InGame && !_isDead)
        Die(true, 20.0f, false);
    else
        Die(true, 20.0f, true);
}

RAILLEAP_COMPONENT(CharMovement);

}  // namespace game
