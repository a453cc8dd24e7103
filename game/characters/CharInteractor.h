#pragma once

#include "engine/core/Collision.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "game/core/DuoBehaviour.h"

namespace engine {
class GameObject;
}

namespace game {

class CharMovement;
class ProgressController;

// Turns a person's contacts into fates and rewards by the other object's tag: a safe wagon
// saves (0.01 s later), a trap wagon kills and carries the body, a kill wagon kills with a
// push; a coin is collected once; the finish line wins the level. A contact with the object
// already in contact of the same kind is taken once, until that contact ends.
class CharInteractor : public DuoBehaviour {
  public:
    static constexpr float SurviveDelay = 0.01f;
    static constexpr float CoinShrinkTime = 0.3f;
    static constexpr const char* CollectedCoinName = "CollectedCoin";

    engine::Ref<ProgressController> progressCircle;

    static void Describe(engine::SchemaBuilder<CharInteractor>& s);

    // The ring over the person, from 360 down to 0 over duration seconds.
    void ShowProgress(float duration);
    void EndProgress();

    engine::GameObject* activeCollisionObject() const { return _activeCollisionObject.get(); }
    engine::GameObject* activeTriggerObject() const { return _activeTriggerObject.get(); }

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(const engine::Collision& other) override;
    void OnTriggerExit(const engine::Collision& other) override;

    // The contacts themselves, by the other object; the physics callbacks come here.
    void CollisionBegins(engine::GameObject& other);
    void CollisionEnds(engine::GameObject& other);
    void TriggerBegins(engine::GameObject& other);
    void TriggerEnds(engine::GameObject& other);

  private:
    void CollectCoin(engine::GameObject& coin);

    engine::Ref<engine::GameObject> _activeCollisionObject;
    engine::Ref<engine::GameObject> _activeTriggerObject;
    engine::Ref<CharMovement> movement;
};

}  // namespace game
