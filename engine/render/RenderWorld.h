#pragma once

#include <vector>

#include "engine/core/SceneSystem.h"

namespace engine {

class Renderer;
class Camera;
class Light;
class WorldLabel;
class OverInterface;

// What a scene has to draw: its enabled renderers, cameras, lights, world labels and the
// objects drawn over the interface, in the order they were enabled. Components add and
// remove themselves as they are enabled and disabled.
class RenderWorld : public SceneSystem {
  public:
    using SceneSystem::SceneSystem;

    void Add(Renderer& r) { AddTo(_renderers, &r); }
    void Remove(Renderer& r) { RemoveFrom(_renderers, &r); }
    void Add(Camera& c) { AddTo(_cameras, &c); }
    void Remove(Camera& c) { RemoveFrom(_cameras, &c); }
    void Add(Light& l) { AddTo(_lights, &l); }
    void Remove(Light& l) { RemoveFrom(_lights, &l); }
    void Add(WorldLabel& l) { AddTo(_labels, &l); }
    void Remove(WorldLabel& l) { RemoveFrom(_labels, &l); }
    void Add(OverInterface& o) { AddTo(_overInterface, &o); }
    void Remove(OverInterface& o) { RemoveFrom(_overInterface, &o); }

    const std::vector<Renderer*>& renderers() const { return _renderers; }
    const std::vector<Camera*>& cameras() const { return _cameras; }
    const std::vector<Light*>& lights() const { return _lights; }
    const std::vector<WorldLabel*>& labels() const { return _labels; }
    const std::vector<OverInterface*>& overInterface() const { return _overInterface; }

  private:
    template <class T>
    static void AddTo(std::vector<T*>& list, T* item) {
        for (T* x : list)
            if (x == item) return;
        list.push_back(item);
    }
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, T* item) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == item) {
                list.erase(list.begin() + long(i));
                return;
            }
    }
    std::vector<Renderer*> _renderers;
    std::vector<Camera*> _cameras;
    std::vector<Light*> _lights;
    std::vector<WorldLabel*> _labels;
    std::vector<OverInterface*> _overInterface;
};

}  // namespace engine
