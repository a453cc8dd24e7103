#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <string_view>
#include <type_traits>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/motion/MotionValue.h"
#include "engine/motion/PlainSetter.h"
#include "engine/motion/TweenChannel.h"
#include "engine/motion/TweenSettings.h"

namespace engine {

class Component;
class GameObject;
class Tweens;
class Transform;

// A value animation, and the functions that make and control them.
//
//   Tween::Scale(t, 0.01f, 0.2f).SetLoops(2, LoopType::Yoyo);
//   Tween::LocalMoveX(t, -85, 1).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo)
//       .SetId("fingerObjMove");
//   Tween::Kill("fingerObjMove");
//
// Time counts from the frame time at which an animation is made: made in an Update, it is
// at elapsed 0 in that frame's animation step and applies its start value; it ends in the
// first frame whose time reaches that moment plus its delay plus all its loops (as a timed
// wait of the same length would). Start values are read when it begins (after its
// delay). The value is set on every step and exactly on the end value at the end. An
// animation whose target object is destroyed ends silently. Durations of 0 or less finish at
// their first step; negative delays count as 0. Made while animations are being stepped (in
// a callback), it joins at the next frame's step.
class Tween : public TweenSettings<Tween> {
  public:
    Tween() = default;

    // Transforms. World space unless named Local; rotations take Euler degrees and turn the
    // shortest way (LocalRotateBy turns by any amount, beyond 360).
    static Tween Move(Transform& t, glm::vec3 to, float duration);
    static Tween MoveX(Transform& t, float to, float duration);
    static Tween MoveY(Transform& t, float to, float duration);
    static Tween MoveZ(Transform& t, float to, float duration);
    static Tween LocalMove(Transform& t, glm::vec3 to, float duration);
    static Tween LocalMoveX(Transform& t, float to, float duration);
    static Tween LocalMoveY(Transform& t, float to, float duration);
    static Tween LocalMoveZ(Transform& t, float to, float duration);
    static Tween Rotate(Transform& t, glm::vec3 eulerDegrees, float duration);
    static Tween LocalRotate(Transform& t, glm::vec3 eulerDegrees, float duration);
    static Tween LocalRotateBy(Transform& t, glm::vec3 eulerDegrees, float duration);
    static Tween Scale(Transform& t, glm::vec3 to, float duration);  // local scale
    static Tween Scale(Transform& t, float to, float duration);      // every axis
    static Tween ScaleX(Transform& t, float to, float duration);
    static Tween ScaleY(Transform& t, float to, float duration);
    static Tween ScaleZ(Transform& t, float to, float duration);

    // A jump arc to `to`: x and z move straight there while y follows `jumps` arcs that
    // each rise `height` above the straight line. Linear unless an ease is set.
    static Tween Jump(Transform& t, glm::vec3 to, float height, int jumps, float duration);
    static Tween LocalJump(Transform& t, glm::vec3 to, float height, int jumps, float duration);

    // Along a Catmull-Rom curve from the current position through `points` (copied), at
    // constant speed, lengths measured on `subdivisions` pieces per segment.
    static Tween Path(Transform& t, std::span<const glm::vec3> points, float duration,
                      int subdivisions = 10);
    static Tween LocalPath(Transform& t, std::span<const glm::vec3> points, float duration,
                           int subdivisions = 10);

    // A shake of the local position (units) or local rotation (degrees): `vibrato` moves a
    // second, each at `strength` per axis, turning by up to `randomness` degrees (0..180)
    // from straight back; with fadeOut they shrink to nothing. It ends where it began.
    // Linear unless an ease is set. The shake's randomness comes from engine::Random.
    struct ShakeOptions {
        int vibrato = 10;
        float randomness = 90.0f;
        bool snapping = false;  // whole units (position only)
        bool fadeOut = true;
    };
    static Tween ShakePosition(Transform& t, float duration, glm::vec3 strength,
                               ShakeOptions options);
    static Tween ShakePosition(Transform& t, float duration, glm::vec3 strength) {
        return ShakePosition(t, duration, strength, ShakeOptions{});
    }
    static Tween ShakeRotation(Transform& t, float duration, glm::vec3 strength,
                               ShakeOptions options);
    static Tween ShakeRotation(Transform& t, float duration, glm::vec3 strength) {
        return ShakeRotation(t, duration, strength, ShakeOptions{});
    }

    // Any value of `target` through a getter `V(T&)` and a setter `void(T&, V)`; V is
    // float, glm::vec2/3/4, Color or glm::quat (which turns the shortest way). The
    // accessors get the live target, so they need capture nothing; a setter capturing up to
    // 8 bytes (a getter: 16) is stored without a heap allocation.
    template <class T, class Get, class Set>
    static Tween To(T& target, Get get, Set set, std::decay_t<std::invoke_result_t<Get&, T&>> to,
                    float duration) {
        using V = std::decay_t<std::invoke_result_t<Get&, T&>>;
        static_assert(std::is_base_of_v<Object, T>, "the target must be a scene object");
        static_assert(std::is_invocable_v<Set&, T&, V>, "the setter must take (T&, value)");
        if constexpr (std::is_same_v<V, float>) {
            auto setter = [set](Object* o, float v) mutable { set(*static_cast<T*>(o), v); };
            if constexpr (FloatSetter::kFits<decltype(setter)>)
                return MakeFloat(
                    SystemOf(target), &target, to, duration,
                    [get](Object* o) mutable {
                        return MotionValue<V>::Pack(get(*static_cast<T*>(o)));
                    },
                    FloatSetter(setter));
        }
        return MakeValue(
            SystemOf(target), &target, ChannelOf<V>(), MotionValue<V>::Pack(to), duration,
            [get](Object* o) mutable { return MotionValue<V>::Pack(get(*static_cast<T*>(o))); },
            Setter([set](Object* o, const glm::vec4& v) mutable {
                set(*static_cast<T*>(o), MotionValue<V>::Unpack(v));
            }));
    }
    // The same, starting from `from` (set at once) and going to the current value.
    template <class T, class Get, class Set>
    static Tween From(T& target, Get get, Set set,
                      std::decay_t<std::invoke_result_t<Get&, T&>> from, float duration) {
        auto now = get(target);
        return To(target, std::move(get), std::move(set), now, duration).From(from);
    }
    // A value with no target object: a getter `V()` and a setter `void(V)`. What they
    // capture must outlive the animation (or kill it first).
    template <class Get, class Set>
    static Tween To(Get get, Set set, std::decay_t<std::invoke_result_t<Get&>> to, float duration) {
        using V = std::decay_t<std::invoke_result_t<Get&>>;
        if constexpr (std::is_same_v<V, float>) {
            auto setter = [set](Object*, float v) mutable { set(v); };
            if constexpr (FloatSetter::kFits<decltype(setter)>)
                return MakeFloat(
                    ActiveSystem(), nullptr, to, duration,
                    [get](Object*) mutable { return MotionValue<V>::Pack(get()); },
                    FloatSetter(setter));
        }
        return MakeValue(
            ActiveSystem(), nullptr, ChannelOf<V>(), MotionValue<V>::Pack(to), duration,
            [get](Object*) mutable { return MotionValue<V>::Pack(get()); },
            Setter([set](Object*, const glm::vec4& v) mutable { set(MotionValue<V>::Unpack(v)); }));
    }
    // The alpha of a Color property (get `Color(T&)`, set `void(T&, Color)`); the other
    // channels are left as they are at each step.
    template <class T, class Get, class Set>
    static Tween Alpha(T& target, Get get, Set set, float alpha, float duration) {
        return To(
            target, [get](T& t) mutable { return static_cast<float>(get(t).a); },
            [get, set](T& t, float a) mutable {
                Color c = get(t);
                c.a = a;
                set(t, c);
            },
            alpha, duration);
    }
    // Whole numbers from `from` to `to`, written through `void(T&, std::string_view)`
    // whenever the shown number changes; with thousands, groups of three digits are
    // separated by ",". The numbers follow the ease, rounded to the nearest.
    template <class T, class SetText>
    static Tween Count(T& target, SetText setText, long long from, long long to, float duration,
                       bool thousands = false) {
        static_assert(std::is_base_of_v<Object, T>, "the target must be a scene object");
        return MakeCounter(SystemOf(target), &target, from, to, duration, thousands,
                           [setText](Object* o, std::string_view text) mutable {
                               setText(*static_cast<T*>(o), text);
                           });
    }

    // Every live animation on the target object (parts of sequences included), or with
    // the id. Kill stops them where they are (with complete, as Complete); Complete jumps
    // them to their end, running completion callbacks; Restart puts them back to their
    // start values, delays included. Each returns how many it acted on.
    static int Kill(const Object& target, bool complete = false);
    static int Kill(std::string_view id, bool complete = false);
    static int Kill(const char* id, bool complete = false) {
        return Kill(std::string_view(id), complete);
    }
    static int Complete(const Object& target);
    static int Complete(std::string_view id);
    static int Complete(const char* id) { return Complete(std::string_view(id)); }
    static int Restart(const Object& target);
    static int Restart(std::string_view id);
    static int Restart(const char* id) { return Restart(std::string_view(id)); }
    using TweenHandle::Complete;
    using TweenHandle::Kill;
    using TweenHandle::Restart;
    using TweenSettings<Tween>::From;

  private:
    friend class Sequence;
    Tween(uint32_t system, uint32_t index, uint32_t generation)
        : TweenSettings<Tween>(system, index, generation) {}

    // Rotations turn the shortest way; every other value is a lerp.
    template <class V>
    static constexpr TweenChannel ChannelOf() {
        return std::is_same_v<V, glm::quat> ? TweenChannel::Turn : TweenChannel::Vector;
    }
    template <class T>
    static Tweens& SystemOf(T& target) {
        if constexpr (std::is_base_of_v<Component, T> || std::is_base_of_v<GameObject, T>)
            return SystemFor(target);
        else
            return ActiveSystem();
    }
    static Tweens& SystemFor(const Component& target);
    static Tweens& SystemFor(const GameObject& target);
    static Tweens& ActiveSystem();
    // A vector setter, kept beside the values when it is small enough, else on its own.
    using LargeSetter = SmallFunction<void(Object*, const glm::vec4&), 8>;
    template <class F>
    static auto Setter(F f) {
        if constexpr (VectorSetter::kFits<F>)
            return VectorSetter(f);
        else
            return LargeSetter(std::move(f));
    }
    // The channel says how the value is written: through the setter, or by the step
    // straight into a transform channel; and whether it is a rotation.
    static Tween MakeValue(Tweens& system, Object* target, TweenChannel channel,
                           const glm::vec4& to, float duration,
                           SmallFunction<glm::vec4(Object*), 16> get, VectorSetter set);
    static Tween MakeValue(Tweens& system, Object* target, TweenChannel channel,
                           const glm::vec4& to, float duration,
                           SmallFunction<glm::vec4(Object*), 16> get, LargeSetter set);
    // A float animation whose setter is small enough for the fast step.
    static Tween MakeFloat(Tweens& system, Object* target, float to, float duration,
                           SmallFunction<glm::vec4(Object*), 16> get, FloatSetter set);
    static Tween MakeCounter(Tweens& system, Object* target, long long from, long long to,
                             float duration, bool thousands,
                             SmallFunction<void(Object*, std::string_view), 16> setText);
    static Tween HandleOf(Tweens& system, uint32_t index);
    static Tween MakeJump(Transform& t, bool local, glm::vec3 to, float height, int jumps,
                          float duration);
    static Tween MakePath(Transform& t, bool local, std::span<const glm::vec3> points,
                          float duration, int subdivisions);
    static Tween MakeShake(Transform& t, bool rotation, float duration, glm::vec3 strength,
                           ShakeOptions options);
};

}  // namespace engine
