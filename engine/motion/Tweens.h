#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/SceneSystem.h"

namespace engine {

class Component;
class GameObject;
class TweenPool;

// The scene's value animations, advanced in step 6 of the frame (after every Update) in
// the order they were made. Game code makes and controls animations through Tween and
// Sequence; this system only owns and steps them.
class Tweens : public SceneSystem {
  public:
    explicit Tweens(Scene& scene);
    ~Tweens() override;

    void AnimationStep() override;

    // Top-level animations and sequences still running.
    size_t runningCount() const;

    TweenPool& pool() { return *_pool; }
    uint32_t serial() const { return _serial; }

    // The system of the scene the object lives in; the active scene's for objects outside
    // any scene and for animations without a target. Asserts when there is no scene.
    static Tweens& For(const Component& target);
    static Tweens& For(const GameObject& target);
    static Tweens& ForActiveScene();
    // The live system with this serial number, or null once its scene is gone.
    static Tweens* FromSerial(uint32_t serial);
    // Every live system, for acting by id or target across scenes.
    static const std::vector<Tweens*>& All();

  private:
    std::unique_ptr<TweenPool> _pool;
    uint32_t _serial;
};

}  // namespace engine
