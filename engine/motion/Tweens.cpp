#include "engine/motion/Tweens.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/motion/TweenPool.h"

namespace engine {
namespace {

std::vector<Tweens*>& live() {
    static std::vector<Tweens*> systems;
    return systems;
}

// Serial numbers are never reused, so a handle from a scene that is gone stays dead.
uint32_t NextSerial() {
    static uint32_t next = 0;
    return ++next;
}

// The last scene asked for and its system: making an animation should not search the
// scene's systems every time. A system clears it when it goes.
Scene* g_lastScene = nullptr;
Tweens* g_lastSystem = nullptr;

Tweens& OfScene(Scene* scene) {
    if (!scene) scene = Scene::Active();
    assert(scene && "value animations need a scene");
    if (scene != g_lastScene) {
        g_lastSystem = &scene->System<Tweens>();
        g_lastScene = scene;
    }
    return *g_lastSystem;
}

}  // namespace

Tweens::Tweens(Scene& scene) : SceneSystem(scene), _serial(NextSerial()) {
    _pool = std::make_unique<TweenPool>(_serial, scene.clock());
    live().push_back(this);
}

Tweens::~Tweens() {
    if (g_lastSystem == this) {
        g_lastScene = nullptr;
        g_lastSystem = nullptr;
    }
    auto& systems = live();
    systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
}

void Tweens::AnimationStep() {
    _pool->Step();
}

size_t Tweens::runningCount() const {
    return _pool->runningCount();
}

Tweens& Tweens::For(const Component& target) {
    return OfScene(target.gameObject().scene());
}

Tweens& Tweens::For(const GameObject& target) {
    return OfScene(target.scene());
}

Tweens& Tweens::ForActiveScene() {
    return OfScene(nullptr);
}

Tweens* Tweens::FromSerial(uint32_t serial) {
    for (Tweens* t : live())
        if (t->_serial == serial) return t;
    return nullptr;
}

const std::vector<Tweens*>& Tweens::All() {
    return live();
}

}  // namespace engine
