/*
 * Carries a scene's objects through their life: adoption, waking, the passes of each frame, and
 * destruction. Objects enter through Adopt, Wake calls Awake on their components, and the start
 * pass later calls Start on queued behaviours before they tick. Registered behaviours sit in one
 * list per pass, which TickFrame walks by index so that callbacks may add or remove entries during
 * the walk. Destroy only marks, silences and queues; FlushDestroys runs the last callbacks and
 * frees memory near the end of the frame. Active and Current read a static stack and pointer
 * shared by all scenes without a lock, so scenes belong on one thread.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::vector<Scene*>& activeStack() {
    static std::vector<Scene*> stack;
    return stack;
}

// Set and restored by the Ticking guard in Tick; null while no frame runs.
Scene* g_ticking = nullptr;

// An error escaping a callback ends that callback only: it is reported and the frame goes
// on, as the game expects of a missing resource.
void ReportCallbackError(const char* callback, const Component& c) {
    // The bare throw rethrows the exception being handled, to sort it by type. It must run inside
    // a catch block, as in the macro below; with no exception in flight it would end the program.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string(callback) + " of " + c.gameObject().path() + ": " +
                   Log::Describe(e));
    } catch (...) {
        Log::Error(std::string(callback) + " of " + c.gameObject().path() + ": unknown error");
    }
}

#define RAILLEAP_GUARDED(CALLBACK, COMPONENT, CALL) \
    try {                                           \
        CALL;                                       \
    } catch (...) {                                 \
        ReportCallbackError(CALLBACK, COMPONENT);   \
    }

// Visits a parent before its children, which Adopt relies on. Size and element are read again at
// each step, so children that f appends are visited too.
template <class F>
void ForEachObject(GameObject& go, F&& f) {
    f(go);
    for (size_t i = 0; i < go.children().size(); ++i)
        ForEachObject(*go.children()[i], f);
}

}  // namespace

Scene::Scene() {
    activeStack().push_back(this);
}

// Destroy only marks and queues here, so _roots does not change under the loop. The flush is
// repeated because an OnDestroy may queue more objects, and 16 rounds bound a chain that never
// ends.
Scene::~Scene() {
    // Every object gets its OnDisable and OnDestroy; systems outlive the objects so that
    // components can still unregister from them.
    for (auto& root : _roots)
        Destroy(root.get());
    for (int guard = 0; guard < 16 && !_pendingDestroy.empty(); ++guard)
        FlushDestroys();
    _roots.clear();
    _systems.clear();
    auto& stack = activeStack();
    // Removes by value, not from the back, because scenes may die in another order than they were
    // made.
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    if (g_ticking == this) g_ticking = nullptr;
}

Scene* Scene::Active() {
    auto& stack = activeStack();
    return stack.empty() ? nullptr : stack.back();
}

Scene* Scene::Current() {
    return g_ticking ? g_ticking : Active();
}

GameObject* Scene::CreateGameObject(std::string name, GameObject* parent) {
    return Adopt(std::make_unique<GameObject>(std::move(name)), parent, true);
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> root, GameObject* parent, bool wake) {
    // The tree must be detached: no scene and no parent yet. Ownership moves to the parent's child
    // list or to _roots, and the raw pointer taken next stays valid after that move.
    assert(root && !root->_scene && !root->_parent);
    GameObject* raw = root.get();
    if (parent) {
        assert(parent->_scene == this);
        raw->_parent = parent;
        parent->_children.push_back(std::move(root));
    } else {
        _roots.push_back(std::move(root));
    }
    raw->SetSceneRecursive(this);
    // Under a dying parent the tree dies with it and gets no callbacks.
    if (parent && parent->_destroying) MarkDestroying(*raw);
    // Work out the active flags without callbacks; waking sends them.
    bool parentActive = parent ? parent->_activeInHierarchy : true;
    // Parents come first in this walk, so a parent's flag is final when its child reads it. With
    // an inactive A above a self-active B, A gets false and B then gets false from A. Only the
    // tree's root takes parentActive.
    ForEachObject(*raw, [&](GameObject& go) {
        bool up =
            go._parent && go._parent != parent ? go._parent->_activeInHierarchy : parentActive;
        go._activeInHierarchy = up && go._activeSelf;
    });
    if (wake) Wake(*raw);
    return raw;
}

void Scene::Wake(GameObject& root) {
    if (!root._activeInHierarchy) return;
    ObjectId id = root.id();
    for (size_t i = 0; i < root._components.size(); ++i) {
        WakeComponent(*root._components[i]);
        // A callback can run any code, so the object is looked up by id before its members are
        // touched again.
        if (!Object::Resolve(id)) return;
    }
    for (size_t i = 0; i < root._children.size(); ++i) {
        // After the recursive call this pointer is only compared, not followed. On a mismatch i
        // becomes the largest size_t, and the loop's ++i wraps it to 0.
        GameObject* child = root._children[i].get();
        Wake(*child);
        // A callback moved a child out: start over (waking twice is harmless), or the next
        // one would never wake.
        if (i >= root._children.size() || root._children[i].get() != child)
            i = static_cast<size_t>(-1);
    }
}

void Scene::WakeComponent(Component& c) {
    GameObject& go = *c._gameObject;
    if (go._scene != this || !go._activeInHierarchy || c._destroying) return;
    if (!c._awake) {
        // Set before the call, so a nested wake cannot run Awake twice. An Awake that throws still
        // counts as done, and the component still gets its OnDestroy.
        c._awake = true;
        RAILLEAP_GUARDED("Awake", c, c.Awake());
    }
    if (c.IsBehaviour()) static_cast<Behaviour&>(c).Refresh();
}

void Scene::Register(Component& c) {
    if (!c.IsBehaviour()) return;
    auto& b = static_cast<Behaviour&>(c);
    if (b._registered) return;
    b._registered = true;
    const ComponentType* type = b.type();
    // Each bit of the mask stands for one pass: 0b101 puts the behaviour in lists 0 and 2. Without
    // type information it joins every pass.
    const unsigned passes = type ? type->tickPasses : kAllTickPasses;
    for (unsigned p = 0; p < kTickPasses; ++p)
        if (passes & (1u << p)) {
            // The slot remembers the list position, so Unregister finds the entry without a
            // search.
            b._passSlots[p] = static_cast<int>(_passes[p].size());
            _passes[p].push_back(&b);
        }
    ++_behaviourCount;
}

void Scene::Unregister(Component& c) {
    if (!c.IsBehaviour()) return;
    auto& b = static_cast<Behaviour&>(c);
    if (!b._registered) return;
    b._registered = false;
    for (unsigned p = 0; p < kTickPasses; ++p)
        if (b._passSlots[p] >= 0) {
            // Leaves a hole instead of erasing, so a walk in progress keeps its indices and its
            // length. CompactPasses closes the holes near the end of the frame.
            _passes[p][static_cast<size_t>(b._passSlots[p])] = nullptr;
            b._passSlots[p] = -1;
            _passesHaveHoles = true;
        }
    --_behaviourCount;
}

// Closes holes in place and keeps the order: [A, null, B] becomes [A, B], and B's slot goes from 2
// to 1. The write position never passes the read position. It must not run during a pass walk,
// since shifted entries could be skipped.
void Scene::CompactPasses() {
    for (unsigned p = 0; p < kTickPasses; ++p) {
        auto& list = _passes[p];
        size_t out = 0;
        for (Behaviour* b : list)
            if (b) {
                b->_passSlots[p] = static_cast<int>(out);
                list[out++] = b;
            }
        list.resize(out);
    }
    _passesHaveHoles = false;
}

void Scene::QueueStart(Behaviour& b) {
    b._inStartQueue = true;
    // Queues the id, not the pointer, so a behaviour freed before its start resolves to null and
    // is skipped.
    _startQueue.push_back(b.id());
}

void Scene::StartPass() {
    // Behaviours queued while this pass runs start at the next pass.
    _startWalk.swap(_startQueue);
    _startQueue.clear();
    for (ObjectId id : _startWalk) {
        auto* b = static_cast<Behaviour*>(Object::Resolve(id));
        if (!b) continue;
        b->_inStartQueue = false;
        if (b->_started || !b->_runs) continue;  // requeued when it runs again
        b->_started = true;
        // Set before Start runs, so that a Start which destroys its own behaviour has the flag
        // cleared by Silence and it stays cleared.
        b->_ticking = true;
        RAILLEAP_GUARDED("Start", *b, b->Start());
    }
    _startWalk.clear();
}

// Turns variable frame time into whole fixed steps and carries the rest over. With a step of 0.02,
// a dt of 0.05 runs two steps and leaves 0.01 for the next frame. Callbacks see the fixed step as
// deltaTime; the frame's own value is put back afterwards.
void Scene::RunFixedSteps(double dt) {
    _fixedAccumulator += dt;
    const float frameDelta = _clock.deltaTime;
    // The small tolerance lets a step run when rounding leaves the sum just short of it.
    while (_fixedAccumulator + 1e-7 >= Time::fixedDeltaTime) {
        _fixedAccumulator -= Time::fixedDeltaTime;
        _clock.deltaTime = Time::fixedDeltaTime;
        // Fixing the count first leaves out behaviours registered during this walk; they can join
        // from the next step on.
        const size_t n = _passes[kFixedUpdatePass].size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = _passes[kFixedUpdatePass][i];
            if (b && b->_ticking) RAILLEAP_GUARDED("FixedUpdate", *b, b->FixedUpdate());
        }
        // Indexed because a step may create a system, which can reallocate the vector.
        for (size_t i = 0; i < _systems.size(); ++i)
            _systems[i].system->FixedStep(Time::fixedDeltaTime);
    }
    _clock.deltaTime = frameDelta;
}

void Scene::Tick(double dt) {
    // A scene ticked from inside another's frame hands the trace back when it is done.
    struct Ticking {
        Scene* outer;
        explicit Ticking(Scene* s) : outer(g_ticking) { g_ticking = s; }
        // Runs on exceptions as well, so Current never keeps naming a scene whose frame has ended.
        ~Ticking() { g_ticking = outer; }
    } ticking(this);
    TickFrame(dt);
}

void Scene::TickFrame(double dt) {
    // 1. Clock.
    _clock.deltaTime = static_cast<float>(dt);
    _clock.time += dt;
    ++_clock.frameCount;
    // 2. Input.
    _input.BeginFrame();
    // 3. Start pass.
    StartPass();
    // 4. Fixed steps.
    const auto fixedStart = std::chrono::steady_clock::now();
    RunFixedSteps(dt);
    _fixedStepSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - fixedStart).count();
    // 5. Start pass again, then Update. Behaviours created during the walk wait for their
    // Start at the next pass.
    StartPass();
    {
        const size_t n = _passes[kUpdatePass].size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = _passes[kUpdatePass][i];
            if (b && b->_ticking) RAILLEAP_GUARDED("Update", *b, b->Update());
        }
    }
    // 6. Value animations; 7. timed sequences and delayed calls.
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i].system->AnimationStep();
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i].system->SequenceStep();
    // 8. LateUpdate, then cameras.
    {
        const size_t n = _passes[kLateUpdatePass].size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = _passes[kLateUpdatePass][i];
            if (b && b->_ticking) RAILLEAP_GUARDED("LateUpdate", *b, b->LateUpdate());
        }
    }
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i].system->CameraStep();
    // 9. Pending destructions.
    if (!_delayedDestroy.empty()) {
        size_t keep = 0;
        for (size_t i = 0; i < _delayedDestroy.size(); ++i) {
            DelayedDestroy d = _delayedDestroy[i];
            // The tolerance absorbs rounding in the summed clock: something due at 1.5 goes when
            // the time reads 1.4999999.
            if (_clock.time >= d.due - 1e-6) {
                // This only marks and queues, and no callback runs, so the list cannot grow under
                // the loop. The flush below frees the object in this same frame.
                if (Object* o = Object::Resolve(d.id)) Destroy(o);
            } else {
                _delayedDestroy[keep++] = d;
            }
        }
        _delayedDestroy.resize(keep);
    }
    // Each round handles what the callbacks of the round before queued. Anything left after 16
    // rounds waits for the next frame.
    for (int guard = 0; guard < 16 && !_pendingDestroy.empty(); ++guard)
        FlushDestroys();
    if (_passesHaveHoles) CompactPasses();
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i].system->EndOfFrame();
    // 10. Render.
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i].system->Render();
}

void Scene::Silence(Component& c) {
    if (!c.IsBehaviour()) return;
    auto& b = static_cast<Behaviour&>(c);
    // A behaviour that was not running owes no OnDisable, so the flag below is set just for those
    // that were.
    if (!b._runs) return;
    b._runs = b._ticking = false;  // silent now; OnDisable comes when it dies
    b._disableOnDestroy = true;
}

// Marks the whole tree at once, so searches skip it and repeated Destroy calls return early,
// although the memory lives on until the flush.
void Scene::MarkDestroying(GameObject& go) {
    go._destroying = true;
    for (auto& c : go._components) {
        c->_destroying = true;
        Silence(*c);
    }
    for (auto& child : go._children)
        MarkDestroying(*child);
}

void Scene::Destroy(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->_scene != this || go->_destroying) return;
        MarkDestroying(*go);
        _pendingDestroy.push_back(go->id());
        return;
    }
    auto* c = dynamic_cast<Component*>(object);
    // A Transform cannot be destroyed alone; it goes with its object.
    if (!c || c->_destroying || dynamic_cast<Transform*>(c)) return;
    if (c->_gameObject->_scene != this) return;
    c->_destroying = true;
    Silence(*c);
    _pendingDestroy.push_back(c->id());
}

void Scene::Destroy(Object* object, float seconds) {
    if (!object) return;
    if (seconds <= 0.0f) {
        Destroy(object);
        return;
    }
    // The object is not marked yet, so it keeps running until it is due.
    _delayedDestroy.push_back({object->id(), _clock.time + seconds});
}

std::unique_ptr<GameObject> Scene::Detach(GameObject& go) {
    return GameObject::TakeFrom(_roots, go);
}

void Scene::FlushDestroys() {
    // Swapping gives callbacks an empty queue to add to while this walk goes on. If a parent and
    // its child are both queued and the parent goes first, the child's id resolves to null.
    _destroyWalk.swap(_pendingDestroy);
    _pendingDestroy.clear();
    for (ObjectId id : _destroyWalk)
        if (Object* o = Object::Resolve(id)) DestroyNow(o);
    _destroyWalk.clear();
}

// For an object, works in three stages: callbacks for the whole tree while all of it still exists,
// then unregistering, then freeing.
void Scene::DestroyNow(Object* object) {
    auto finish = [](Component& c) {
        if (c.IsBehaviour()) {
            auto& b = static_cast<Behaviour&>(c);
            if (b._disableOnDestroy) {
                b._disableOnDestroy = false;
                RAILLEAP_GUARDED("OnDisable", c, b.OnDisable());
            }
        }
        // A component that never woke gets no OnDestroy.
        if (c._awake) RAILLEAP_GUARDED("OnDestroy", c, c.OnDestroy());
    };
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        ObjectId id = go->id();
        ForEachObject(*go, [&](GameObject& o) {
            for (size_t i = 0; i < o._components.size(); ++i)
                finish(*o._components[i]);
        });
        if (!Object::Resolve(id)) return;
        // The pass lists hold raw pointers, so every entry must be cleared before the tree is
        // freed.
        ForEachObject(*go, [&](GameObject& o) {
            for (auto& c : o._components)
                Unregister(*c);
        });
        std::unique_ptr<GameObject> owned =
            go->_parent ? GameObject::TakeFrom(go->_parent->_children, *go) : Detach(*go);
        return;  // owned dies here, with its children and components
    }
    auto* c = static_cast<Component*>(object);
    finish(*c);
    Unregister(*c);
    GameObject& owner = *c->_gameObject;
    auto& list = owner._components;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            owner._lookups.clear();
            list.erase(it);
            owner._lookups.clear();  // in case the dying component looked itself up
            break;
        }
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    for (auto& root : _roots) {
        ForEachObject(*root, [&](GameObject& go) {
            // The walk cannot stop early within a tree, so the test on found keeps the first
            // match; the break then skips the remaining roots.
            if (!found && go._activeInHierarchy && !go._destroying && go.tag == tag) found = &go;
        });
        if (found) break;
    }
    return found;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& root : _roots)
        ForEachObject(*root, [&](GameObject& go) {
            if (go._activeInHierarchy && !go._destroying && go.tag == tag) out.push_back(&go);
        });
    return out;
}

GameObject* Scene::Find(std::string_view name) const {
    GameObject* found = nullptr;
    for (auto& root : _roots) {
        ForEachObject(*root, [&](GameObject& go) {
            if (!found && go._activeInHierarchy && !go._destroying && go.name == name) found = &go;
        });
        if (found) break;
    }
    return found;
}

}  // namespace engine
