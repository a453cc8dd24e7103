/*
 * Takes a rival from hidden, through a climb, to a run, and ends it with a dance or a knock off
 * its place. Start hides the rival and finds the animator that the later steps use, so it has to
 * come before EnemyStart, which shows the rival again. The end of the climb tween is what starts
 * the run, and both Win and a touch by a player act on the same transform.
 */
#include "game/characters/Enemy.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/motion/Tween.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldLabel.h"
#include "engine/services/EventTrace.h"
#include "game/characters/CharAnimator.h"
#include "game/characters/NameController.h"
#include "game/core/Tags.h"

namespace game {
namespace {

constexpr float kClimbHeight = 1.2f;
constexpr float kClimbTime = 1.85f;
constexpr glm::vec3 kRunFacing{0.0f, -171.0f, 0.0f};
constexpr float kKnockX = 10.0f;
constexpr float kKnockDrop = 5.0f;
constexpr float kKnockHeight = 1.0f;
constexpr float kKnockTime = 0.5f;

}  // namespace

void Enemy::Start() {
    LoadManagers();
    _rigidbody = gameObject().GetComponent<engine::Rigidbody>();
    _animator = gameObject().GetComponent<CharAnimator>();
    // The camera frames the whole play, so on most screens the spot where a rival waits is
    // in view: it stays unseen there until it starts.
    Show(false);
}

void Enemy::Show(bool shown) {
    for (engine::Renderer* r : gameObject().GetComponentsInChildren<engine::Renderer>(true))
        r->SetEnabled(shown);
    for (engine::WorldLabel* l : gameObject().GetComponentsInChildren<engine::WorldLabel>(true))
        l->SetEnabled(shown);
}

void Enemy::EnemyStart(float enemySpeed) {
    _started = true;
    Show(true);
    if (CharAnimator* a = _animator.get())
        a->SetAnimation(AnimationType::Climb, -1, true, false, false);
    engine::Transform& t = transform();
    engine::Ref<Enemy> self(this);
    // The target is relative to the current world height: a rival at y 0.5 climbs to 1.7.
    engine::Tween::MoveY(t, t.position().y + kClimbHeight, kClimbTime)
        .OnComplete([self, enemySpeed] {
            if (!self) return;
            engine::Tween::Rotate(self->transform(), kRunFacing, 0.0f);
            // Set only here, so the speed reads 0 during the climb and the animator keeps its own
            // speed until then.
            self->_runSpeed = enemySpeed;
            if (CharAnimator* a = self->_animator.get())
                if (engine::Animator* anim = a->animator.get()) anim->SetSpeed(enemySpeed);
        });
}

void Enemy::Win() {
    // Without this a climb under way would go on lifting the dancing rival, then turn it and
    // change its animation speed.
    engine::Tween::Kill(transform());
    _dancing = true;
    if (CharAnimator* a = _animator.get())
        a->SetAnimation(AnimationType::Dance, -1, true, false, false);
}

void Enemy::OnTriggerEnter(const engine::Collision& other) {
    engine::GameObject* o = other.gameObject;
    // The last object touched is ignored until a different one is touched, since leaving a trigger
    // does not clear it here.
    if (!o || o == _activeTriggerObject.get()) return;
    if (o->tag == Tags::Player) {
        engine::Transform& t = transform();
        // The x is a fixed local position while the y is relative: from local y 3 the flight ends
        // at x 10, y -2.
        glm::vec3 to{kKnockX, t.localPosition.y - kKnockDrop, t.localPosition.z};
        engine::Ref<Enemy> self(this);
        // Knocked off, the rival is out of the game: its name label, drawn over everything,
        // would otherwise stay where the flight ends.
        engine::Tween::LocalJump(t, to, kKnockHeight, 1, kKnockTime).OnComplete([self] {
            if (!self) return;
            if (auto* name = self->gameObject().GetComponentInChildren<NameController>(true))
                name->gameObject().SetActive(false);
        });
        // Traced at the touch itself, not when the 0.5 s flight ends.
        engine::EventTrace::Emit("knocked_off", {{"object", gameObject().name}, {"by", o->name}});
    }
    _activeTriggerObject = o;
}

RAILLEAP_COMPONENT(Enemy);

}  // namespace game
