#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Time.h"

namespace engine {

// Owns the live objects and runs the frame:
//  1 clock, 2 input, 3 start pass, 4 fixed steps (FixedUpdate, physics, contacts),
//  5 start pass and Update, 6 value animations, 7 timed sequences and delayed calls,
//  8 LateUpdate and cameras, 9 pending destructions, 10 render.
class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene that new objects go to when no parent says otherwise: the newest one.
    static Scene* Active();
    // The scene whose frame is running, else the newest one; nullptr when there is none.
    static Scene* Current();

    // This scene's clock and input. Each scene has its own: a second scene neither resets
    // nor advances them.
    Time& clock() { return _clock; }
    const Time& clock() const { return _clock; }
    Input& input() { return _input; }
    const Input& input() const { return _input; }

    // A new empty object, awake at once, under parent or at the top.
    GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
    // Moves a detached tree into the scene under parent (or at the top). With wake, every
    // component of it in an active hierarchy gets Awake and OnEnable now; Start follows at
    // the next start pass. Loading passes wake = false for all roots, then calls Wake.
    GameObject* Adopt(std::unique_ptr<GameObject> root, GameObject* parent = nullptr,
                      bool wake = true);
    void Wake(GameObject& root);

    // Destroys an object (with its children) or a component at the end of this frame, or
    // once `seconds` of frame time have passed. Destroying twice is harmless.
    void Destroy(Object* object);
    void Destroy(Object* object, float seconds);

    // Runs one frame of dt seconds (kept in double so that the clock sums exactly enough).
    void Tick(double dt);

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }
    // First active object with this tag, in hierarchy order; nullptr when none.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // First active object with this name, in hierarchy order.
    GameObject* Find(std::string_view name) const;

    // The scene's system of type T, created on first use.
    template <class T>
    T& System() {
        if (T* t = FindSystem<T>()) return *t;
        auto owned = std::make_unique<T>(*this);
        T* raw = owned.get();
        _systems.push_back({std::type_index(typeid(T)), std::move(owned)});
        return *raw;
    }
    template <class T>
    T* FindSystem() const {
        for (auto& s : _systems)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
        return nullptr;
    }

    size_t behaviourCount() const { return _behaviourCount; }
    // Wall-clock seconds the last frame spent in its fixed steps (physics), for the overlay.
    double fixedStepSeconds() const { return _fixedStepSeconds; }

  private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<SceneSystem> system;
    };
    struct DelayedDestroy {
        ObjectId id;
        double due;
    };

    void TickFrame(double dt);
    void CompactPasses();
    void StartPass();
    void RunFixedSteps(double dt);
    void FlushDestroys();
    void DestroyNow(Object* object);
    void MarkDestroying(GameObject& go);
    // A behaviour marked for destruction gets no more callbacks until its OnDisable.
    static void Silence(Component& c);
    void Register(Component& c);
    void Unregister(Component& c);
    void QueueStart(Behaviour& b);
    void WakeComponent(Component& c);
    std::unique_ptr<GameObject> Detach(GameObject& go);

    Time _clock;
    Input _input;
    std::vector<std::unique_ptr<GameObject>> _roots;
    // Per pass, the behaviours it calls, in creation order; nullptr where one was removed.
    std::array<std::vector<Behaviour*>, kTickPasses> _passes;
    size_t _behaviourCount = 0;
    bool _passesHaveHoles = false;
    std::vector<ObjectId> _startQueue, _startWalk;
    std::vector<ObjectId> _pendingDestroy, _destroyWalk;
    std::vector<DelayedDestroy> _delayedDestroy;
    std::vector<SystemEntry> _systems;
    double _fixedAccumulator = 0.0;
    double _fixedStepSeconds = 0.0;
};

}  // namespace engine
