#include "game/characters/Enemy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/motion/Tween.h"

namespace game {

void Enemy::Start() {
    LoadManagers();
}

void Enemy::EnemyStart(float enemySpeed) {
    _started = true;
    engine::Transform& t = transform();
    engine::Ref<Enemy> self(this);
    engine::Tween::MoveY(t, t.position().y + 1.2f, 1.85f).OnComplete([self, enemySpeed] {
        if (!self) return;
        engine::Tween::Rotate(self->transform(), {0.0f, -171.0f, 0.0f}, 0.0f);
        // From here the rival's animation carries it, at this speed.
        self->_runSpeed = enemySpeed;
    });
}

void Enemy::Win() {
    engine::Tween::Kill(transform());
    _dancing = true;
}

RAILLEAP_COMPONENT(Enemy);

}  // namespace game
