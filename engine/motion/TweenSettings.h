#pragma once

#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/motion/MotionValue.h"
#include "engine/motion/TweenHandle.h"

namespace engine {

// The chained settings shared by animations and sequences. Settings are meant for the
// frame the animation is made in; on a dead handle they do nothing.
template <class Self>
class TweenSettings : public TweenHandle {
  public:
    using TweenHandle::TweenHandle;

    // The curve of each loop; the default is kDefaultEase (jump arcs and shakes: linear).
    Self& SetEase(Ease ease) {
        ApplyEase(ease);
        return self();
    }
    // Seconds to wait before the start values are read and the animation begins.
    Self& SetDelay(float seconds) {
        ApplyDelay(seconds);
        return self();
    }
    // loops < 0: endless; 0 and 1: one pass. Inside a sequence an animation cannot be endless.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        ApplyLoops(loops, type);
        return self();
    }
    // A text that Tween::Kill, Complete and Restart can name.
    Self& SetId(std::string_view id) {
        ApplyId(id);
        return self();
    }
    // The target value counts from the start value (move "by" instead of "to").
    Self& SetRelative(bool relative = true) {
        ApplyRelative(relative);
        return self();
    }
    // Starts from `value` instead of the current one, and sets it at once. Rotations take
    // Euler degrees (glm::vec3) or a glm::quat; a float means that value on every axis.
    template <class V>
    Self& From(const V& value) {
        ApplyFrom(MotionValue<V>::Pack(value), std::is_same_v<V, glm::vec3>);
        return self();
    }

    // Callbacks take no argument or the animation's handle. OnUpdate runs after each
    // step that changed the values; OnLoopComplete after each loop; OnComplete once at the
    // end (not when killed without completing, nor when the target died).
    template <class F>
    Self& OnUpdate(F&& f) {
        ApplyCallback(Event::Update, Wrap(std::forward<F>(f)));
        return self();
    }
    template <class F>
    Self& OnLoopComplete(F&& f) {
        ApplyCallback(Event::LoopComplete, Wrap(std::forward<F>(f)));
        return self();
    }
    template <class F>
    Self& OnComplete(F&& f) {
        ApplyCallback(Event::Complete, Wrap(std::forward<F>(f)));
        return self();
    }

  private:
    Self& self() { return static_cast<Self&>(*this); }
    template <class F>
    static TweenCallback Wrap(F&& f) {
        if constexpr (std::is_invocable_v<std::decay_t<F>&, TweenHandle>)
            return TweenCallback(std::forward<F>(f));
        else
            return TweenCallback([g = std::forward<F>(f)](TweenHandle) mutable { g(); });
    }
};

}  // namespace engine
