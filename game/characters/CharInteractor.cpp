/*
 * Turns a person's physics contacts into calls on its movement component and on the level's queue
 * host. Each physics callback unwraps the other object and hands it to a begin or end method, and
 * the begin methods choose the outcome by tag. Collisions and triggers remember their current
 * object in separate fields, so a coin picked up while standing on a wagon does not disturb the
 * wagon contact. Start has to run first, as it finds the movement component and loads the managers
 * that the outcomes go through.
 */
#include "game/characters/CharInteractor.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/motion/Tween.h"
#include "engine/services/EventTrace.h"
#include "game/characters/CharMovement.h"
#include "game/characters/QueueHost.h"
#include "game/characters/ScreenProjection.h"
#include "game/core/AnimationManager.h"
#include "game/core/Tags.h"
#include "game/mechanics/ProgressController.h"

namespace game {

void CharInteractor::Describe(engine::SchemaBuilder<CharInteractor>& s) {
    s.Field<&CharInteractor::progressCircle>("progressCircle");
}

void CharInteractor::Start() {
    movement = gameObject().GetComponent<CharMovement>();
    LoadManagers();
}

void CharInteractor::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject) CollisionBegins(*collision.gameObject);
}

void CharInteractor::OnCollisionExit(const engine::Collision& collision) {
    if (collision.gameObject) CollisionEnds(*collision.gameObject);
}

void CharInteractor::OnTriggerEnter(const engine::Collision& other) {
    if (other.gameObject) TriggerBegins(*other.gameObject);
}

void CharInteractor::OnTriggerExit(const engine::Collision& other) {
    if (other.gameObject) TriggerEnds(*other.gameObject);
}

void CharInteractor::CollisionBegins(engine::GameObject& other) {
    // Only the latest object is remembered: after touching A and then B, a new contact with A is
    // handled again even if the first never ended.
    if (_activeCollisionObject.get() == &other) return;
    const bool safe = other.CompareTag(Tags::SafeWagon);
    const bool trap = other.CompareTag(Tags::TrapWagon);
    const bool kill = other.CompareTag(Tags::KillWagon);
    if (safe || trap || kill) {
        // Only a landing in play can decide a fate; after the level ends the people left
        // stand on passing wagons, touching one after another, and change nothing.
        const QueueHost* gm = Through<const QueueHost>(gameplayManager);
        if (gm && gm->CurrentState() == GameState::InGame)
            engine::EventTrace::Emit("landing",
                                     {{"object", gameObject().name}, {"wagon", other.tag}});
        // The jump arc, a step or a turn stop where they are.
        engine::Tween::Kill(transform());
    }
    if (safe) {
        // References rather than raw pointers are captured, and both are checked again after the
        // delay. Survive also reads the game state at that later moment, so a level that ends
        // within the 0.01 s saves nobody.
        engine::Ref<CharMovement> person = movement;
        engine::Ref<engine::GameObject> wagon(&other);
        auto survive = [person, wagon] {
            if (person) person->Survive(wagon.get());
        };
        After(survive, SurviveDelay);
    } else if (trap) {
        // Parenting comes before Die, because Die starts the drop into the pit from the position
        // local to the wagon. With force false the 20 pushes nothing.
        transform().SetParent(&other.transform());
        if (CharMovement* m = movement.get()) m->Die(false, 20.0f, false);
    } else if (kill) {
        // The 5 is more than a strength: Die recognises a kill wagon by exactly this value, and
        // another number would be traced as a fall and skip the throw.
        if (CharMovement* m = movement.get()) m->Die(true, 5.0f, false);
    }
    // The callbacks above may have destroyed this person; the field goes with it then.
    _activeCollisionObject = &other;
}

void CharInteractor::CollisionEnds(engine::GameObject& other) {
    // The end of an older contact must not clear a newer one: if A ends while B is remembered, B
    // stays.
    if (_activeCollisionObject.get() == &other) _activeCollisionObject.Reset();
}

void CharInteractor::TriggerBegins(engine::GameObject& other) {
    if (_activeTriggerObject.get() == &other) return;
    if (other.CompareTag(Tags::Coin) && other.name != CollectedCoinName) CollectCoin(other);
    if (other.CompareTag(Tags::FinishLine))
        if (QueueHost* gm = Through<QueueHost>(gameplayManager)) gm->RunWinStage();
    _activeTriggerObject = &other;
}

void CharInteractor::TriggerEnds(engine::GameObject& other) {
    if (_activeTriggerObject.get() == &other) _activeTriggerObject.Reset();
}

void CharInteractor::CollectCoin(engine::GameObject& coin) {
    // Renamed first, so no other person can take it again.
    coin.name = CollectedCoinName;
    engine::Ref<engine::GameObject> gone(&coin);
    // The coin lives on for the 0.3 s of shrinking, while the reward below is given at once, from
    // where the coin still is.
    engine::Tween::Scale(coin.transform(), 0.0f, CoinShrinkTime).OnComplete([gone] {
        if (engine::GameObject* c = gone.get()) c->scene()->Destroy(c);
    });
    if (QueueHost* gm = Through<QueueHost>(gameplayManager))
        gm->GainCoin(WorldToScreenPoint(*gameObject().scene(), coin.transform().position()));
}

void CharInteractor::ShowProgress(float duration) {
    if (ProgressController* ring = progressCircle.get())
        ring->StartProgress(duration, 360.0f, 0.0f, nullptr, nullptr, 0);
}

void CharInteractor::EndProgress() {
    if (ProgressController* ring = progressCircle.get()) ring->EndProgress();
}

RAILLEAP_COMPONENT(CharInteractor);

}  // namespace game
