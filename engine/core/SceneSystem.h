#pragma once

namespace engine {

class Scene;

// A module that takes part in the frame (physics, value animations, timed sequences,
// cameras, rendering). The scene owns one of each kind and calls them at their steps.
class SceneSystem {
  public:
    explicit SceneSystem(Scene& scene) : _scene(scene) {}
    virtual ~SceneSystem() = default;
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;

    Scene& scene() const { return _scene; }

    virtual void FixedStep(float /*dt*/) {}  // step 4, after every FixedUpdate
    virtual void AnimationStep() {}          // step 6
    virtual void SequenceStep() {}           // step 7
    virtual void CameraStep() {}             // step 8, after every LateUpdate
    virtual void EndOfFrame() {}             // step 9, after pending destructions
    virtual void Render() {}                 // step 10

  private:
    Scene& _scene;
};

}  // namespace engine
