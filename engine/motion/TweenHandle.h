#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <string_view>

#include "engine/motion/Ease.h"
#include "engine/motion/LoopType.h"
#include "engine/motion/SmallFunction.h"

namespace engine {

class TweenHandle;
struct TweenNode;
class TweenPool;

// What OnUpdate, OnLoopComplete and OnComplete keep. Captures of up to 32 bytes are stored
// without a heap allocation.
using TweenCallback = SmallFunction<void(TweenHandle), 32>;

// A weak handle to a running animation or sequence. It reads as dead (IsActive false) once
// the animation has ended, was killed, lost its target, or its scene is gone; every call on
// a dead handle does nothing. Copy it freely; it owns nothing.
class TweenHandle {
  public:
    TweenHandle() = default;

    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

    // Stops the animation where it is; with complete, it first jumps to its end and runs
    // its completion (as Complete does).
    void Kill(bool complete = false);
    // Jumps to the end values at once, running the loop and completion callbacks that the
    // skipped time holds, then ends. An endless loop ends at the end of its current loop.
    void Complete();
    // Back to the start values, delay included; it then runs again from its beginning.
    void Restart();

    // The elapsed fraction of the current loop: 0 when a loop starts and 1 when it ends,
    // for a yoyo's way back as for its way out. Readable in OnUpdate.
    float loopFraction() const;
    int completedLoops() const;
    // Seconds of one loop (a sequence's: of all its parts), not counting the delay.
    float duration() const;

    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return a._system == b._system && a._index == b._index && a._generation == b._generation;
    }

  protected:
    TweenHandle(uint32_t system, uint32_t index, uint32_t generation)
        : _system(system), _index(index), _generation(generation) {}

    // The settings behind TweenSettings; each does nothing on a dead handle.
    void ApplyEase(Ease ease) const;
    void ApplyDelay(float seconds) const;
    void ApplyLoops(int loops, LoopType type) const;
    void ApplyId(std::string_view id) const;
    void ApplyRelative(bool relative) const;
    void ApplyFrom(const glm::vec4& packed, bool eulerDegrees) const;
    enum class Event { Update, LoopComplete, Complete };
    void ApplyCallback(Event event, TweenCallback callback) const;

    // The pool and node behind a live handle, or nulls.
    TweenPool* pool() const;
    TweenNode* node() const;

  private:
    friend class TweenPool;
    friend class Sequence;
    uint32_t _system = 0;  // serial number of the scene's Tweens; 0 for an empty handle
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

}  // namespace engine
