/*
 * Creates animations as nodes in a scene's TweenPool and returns handles to them. A factory picks
 * the target's Tweens system, creates a node of the right kind, fills in its end value, duration
 * and accessors, and returns the serial, index and generation that identify it. No start value is
 * read and no target is written while an animation is made: the getter and setter are stored for
 * later steps. The public transform calls funnel into a few shared Make functions. The calls at
 * the end work the other way round, applying one action across the pools to whatever matches a
 * target or an id.
 */
#include "engine/motion/Tween.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/motion/TweenPool.h"
#include "engine/motion/Tweens.h"

namespace engine {
namespace {

using Q = MotionValue<glm::quat>;

// Accessors of transform channels; the animation hands them the live transform.
glm::vec4 Pack3(glm::vec3 v) {
    return glm::vec4(v, 0.0f);
}
// The cast is unchecked. It holds because the factories that install these accessors also pass the
// same Transform as the node's target.
Transform& AsTransform(Object* o) {
    return *static_cast<Transform*>(o);
}

// The choice between local and world is made once, when the animation is created, so a step does
// not test it again.
ValueGetter PositionGetter(bool local) {
    if (local) return [](Object* o) { return Pack3(AsTransform(o).localPosition); };
    return [](Object* o) { return Pack3(AsTransform(o).position()); };
}
// Neither lambda captures anything, which keeps them within the 8 trivially copyable bytes that a
// VectorSetter can hold.
VectorSetter PositionSetter(bool local) {
    if (local)
        return VectorSetter(
            [](Object* o, const glm::vec4& v) { AsTransform(o).localPosition = glm::vec3(v); });
    return VectorSetter(
        [](Object* o, const glm::vec4& v) { AsTransform(o).SetPosition(glm::vec3(v)); });
}

// One axis of the local or world position, or of the local scale.
enum class Channel { Position, LocalPosition, Scale };

// Channel and axis are template arguments and not captures, so both lambdas stay empty and each
// instantiation keeps only the branch for its own channel.
template <Channel C, int Axis>
Tween AxisTween(Transform& t, float to, float duration) {
    auto get = [](Transform& tr) {
        if constexpr (C == Channel::Position) return tr.position()[Axis];
        if constexpr (C == Channel::LocalPosition) return tr.localPosition[Axis];
        if constexpr (C == Channel::Scale) return tr.localScale[Axis];
    };
    auto set = [](Transform& tr, float v) {
        if constexpr (C == Channel::Position) {
            // The world position is read again at each write and only one axis is replaced, so
            // animations of other axes can run on the same transform. With the position at (1, 2,
            // 3), writing 5 on axis 1 sets (1, 5, 3).
            glm::vec3 p = tr.position();
            p[Axis] = v;
            tr.SetPosition(p);
        }
        if constexpr (C == Channel::LocalPosition) tr.localPosition[Axis] = v;
        if constexpr (C == Channel::Scale) tr.localScale[Axis] = v;
    };
    return Tween::To(t, get, set, to, duration);
}

}  // namespace

Tweens& Tween::SystemFor(const Component& target) {
    return Tweens::For(target);
}
Tweens& Tween::SystemFor(const GameObject& target) {
    return Tweens::For(target);
}
Tweens& Tween::ActiveSystem() {
    return Tweens::ForActiveScene();
}

// The generation is read from the node as it stands, so call this only after the pool has created
// the node at index.
Tween Tween::HandleOf(Tweens& system, uint32_t index) {
    return Tween(system.serial(), index, system.pool().node(index).generation);
}

namespace {

// This relies on the order of the enum: channels from Turn onwards become Rotation nodes and those
// before it Value nodes. The place given to a new channel therefore decides how it is created.
bool IsTurn(TweenChannel channel) {
    return channel >= TweenChannel::Turn;
}

// Returns the bare index and not a handle, so that a caller can finish wiring the node first, as
// the LargeSetter overload below does.
uint32_t CreateValue(TweenPool& pool, Object* target, TweenChannel channel, const glm::vec4& to,
                     float duration, ValueGetter get, VectorSetter set) {
    const uint32_t i =
        pool.Create(IsTurn(channel) ? TweenKind::Rotation : TweenKind::Value, target);
    pool.node(i).duration = duration;
    pool.node(i).channel = channel;
    pool.value(i).to = to;
    pool.value(i).set = set;
    pool.extra(i).get = std::move(get);
    return i;
}

}  // namespace

Tween Tween::MakeValue(Tweens& system, Object* target, TweenChannel channel, const glm::vec4& to,
                       float duration, ValueGetter get, VectorSetter set) {
    return HandleOf(system,
                    CreateValue(system.pool(), target, channel, to, duration, std::move(get), set));
}

// For setters too big for a VectorSetter. The node is first made with an empty one, because the
// large setter's final address is known only once the node and its extra exist.
Tween Tween::MakeValue(Tweens& system, Object* target, TweenChannel channel, const glm::vec4& to,
                       float duration, ValueGetter get, LargeSetter set) {
    TweenPool& pool = system.pool();
    const uint32_t i =
        CreateValue(pool, target, channel, to, duration, std::move(get), VectorSetter());
    // Extras never move, so the small setter may hold the large one's address.
    ValueSetter* large = &pool.extra(i).largeSet;
    *large = std::move(set);
    // The lambda captures the pointer and not the setter itself, since a VectorSetter accepts only
    // trivially copyable callables of at most 8 bytes.
    pool.value(i).set = VectorSetter([large](Object* o, const glm::vec4& v) { (*large)(o, v); });
    return HandleOf(system, i);
}

// A float animation keeps its end value and setter in the node itself and uses no TweenValue; only
// the getter goes to the extra.
Tween Tween::MakeFloat(Tweens& system, Object* target, float to, float duration, ValueGetter get,
                       FloatSetter set) {
    TweenPool& pool = system.pool();
    const uint32_t i = pool.Create(TweenKind::Float, target);
    TweenNode& n = pool.node(i);
    n.toX = to;
    n.duration = duration;
    n.setFloat = set;
    pool.extra(i).get = std::move(get);
    return HandleOf(system, i);
}

// Both ends are given by the caller, so no getter is stored. They stay long long, which holds
// 16777217 exactly where a float would round it to 16777216.
Tween Tween::MakeCounter(Tweens& system, Object* target, long long from, long long to,
                         float duration, bool thousands, TextSetter setText) {
    TweenPool& pool = system.pool();
    const uint32_t i = pool.Create(TweenKind::Counter, target);
    pool.node(i).duration = duration;
    TweenExtra& x = pool.extra(i);
    x.countFrom = from;
    x.countTo = to;
    x.thousands = thousands;
    x.setText = std::move(setText);
    return HandleOf(system, i);
}

// ---- transforms ---------------------------------------------------------------------

Tween Tween::Move(Transform& t, glm::vec3 to, float duration) {
    return MakeValue(Tweens::For(t), &t, TweenChannel::Vector, Pack3(to), duration,
                     PositionGetter(false), PositionSetter(false));
}
Tween Tween::LocalMove(Transform& t, glm::vec3 to, float duration) {
    // The local move has a channel of its own, while the world move above is tagged as a plain
    // Vector; each still brings its matching getter and setter.
    return MakeValue(Tweens::For(t), &t, TweenChannel::LocalPosition, Pack3(to), duration,
                     PositionGetter(true), PositionSetter(true));
}
Tween Tween::MoveX(Transform& t, float to, float duration) {
    return AxisTween<Channel::Position, 0>(t, to, duration);
}
Tween Tween::MoveY(Transform& t, float to, float duration) {
    return AxisTween<Channel::Position, 1>(t, to, duration);
}
Tween Tween::MoveZ(Transform& t, float to, float duration) {
    return AxisTween<Channel::Position, 2>(t, to, duration);
}
Tween Tween::LocalMoveX(Transform& t, float to, float duration) {
    return AxisTween<Channel::LocalPosition, 0>(t, to, duration);
}
Tween Tween::LocalMoveY(Transform& t, float to, float duration) {
    return AxisTween<Channel::LocalPosition, 1>(t, to, duration);
}
Tween Tween::LocalMoveZ(Transform& t, float to, float duration) {
    return AxisTween<Channel::LocalPosition, 2>(t, to, duration);
}
Tween Tween::ScaleX(Transform& t, float to, float duration) {
    return AxisTween<Channel::Scale, 0>(t, to, duration);
}
Tween Tween::ScaleY(Transform& t, float to, float duration) {
    return AxisTween<Channel::Scale, 1>(t, to, duration);
}
Tween Tween::ScaleZ(Transform& t, float to, float duration) {
    return AxisTween<Channel::Scale, 2>(t, to, duration);
}

// All three axes are written together, so this overwrites whatever a ScaleX, ScaleY or ScaleZ
// running on the same transform has set.
Tween Tween::Scale(Transform& t, glm::vec3 to, float duration) {
    return To(
        t, [](Transform& tr) { return tr.localScale; },
        [](Transform& tr, glm::vec3 v) { tr.localScale = v; }, to, duration);
}
Tween Tween::Scale(Transform& t, float to, float duration) {
    return Scale(t, glm::vec3(to), duration);
}

// The angles become a quaternion here, which holds an orientation and not a number of turns: 370
// degrees on one axis ends where 10 does. Use LocalRotateBy when whole turns must be seen.
Tween Tween::Rotate(Transform& t, glm::vec3 eulerDegrees, float duration) {
    return MakeValue(
        Tweens::For(t), &t, TweenChannel::Rotation, Q::Pack(Transform::FromEuler(eulerDegrees)),
        duration, [](Object* o) { return Q::Pack(AsTransform(o).rotation()); },
        VectorSetter(
            [](Object* o, const glm::vec4& q) { AsTransform(o).SetRotation(Q::Unpack(q)); }));
}
Tween Tween::LocalRotate(Transform& t, glm::vec3 eulerDegrees, float duration) {
    return MakeValue(
        Tweens::For(t), &t, TweenChannel::LocalRotation,
        Q::Pack(Transform::FromEuler(eulerDegrees)), duration,
        [](Object* o) { return Q::Pack(AsTransform(o).localRotation); },
        VectorSetter(
            [](Object* o, const glm::vec4& q) { AsTransform(o).localRotation = Q::Unpack(q); }));
}
// The angles are an offset and not a target: with z at 30, a turn of -360 heads for -330.
Tween Tween::LocalRotateBy(Transform& t, glm::vec3 eulerDegrees, float duration) {
    // Euler angles move in a straight line from where they stand, so a turn of -360 on z
    // goes all the way round instead of staying put.
    return To(
               t, [](Transform& tr) { return tr.localEulerAngles(); },
               [](Transform& tr, glm::vec3 e) { tr.SetLocalEulerAngles(e); }, eulerDegrees,
               duration)
        .SetRelative();
}

// ---- arcs, paths, shakes ------------------------------------------------------------

namespace {

// An animation of the transform's position (local or world) or local rotation, written
// by the step from the node's own data.
uint32_t CreateOnTransform(TweenPool& pool, TweenKind kind, Transform& t, bool local,
                           float duration) {
    const uint32_t i = pool.Create(kind, &t);
    pool.node(i).duration = duration;
    TweenExtra& x = pool.extra(i);
    TweenValue& v = pool.value(i);
    // A rotation shake works on the local rotation whatever local says; the flag counts only for
    // the position kinds in the other branch.
    if (kind == TweenKind::ShakeRotation) {
        v.set = VectorSetter(
            [](Object* o, const glm::vec4& q) { AsTransform(o).localRotation = Q::Unpack(q); });
        x.get = [](Object* o) { return Q::Pack(AsTransform(o).localRotation); };
    } else {
        v.set = PositionSetter(local);
        x.get = PositionGetter(local);
    }
    return i;
}

}  // namespace

Tween Tween::MakeJump(Transform& t, bool local, glm::vec3 to, float height, int jumps,
                      float duration) {
    Tweens& system = Tweens::For(t);
    const uint32_t i = CreateOnTransform(system.pool(), TweenKind::Jump, t, local, duration);
    TweenExtra& x = system.pool().extra(i);
    system.pool().value(i).to = Pack3(to);
    x.height = height;
    // At least one jump is kept, so a count of 0 or below behaves as 1.
    x.jumps = std::max(1, jumps);
    return HandleOf(system, i);
}

Tween Tween::MakePath(Transform& t, bool local, std::span<const glm::vec3> points, float duration,
                      int subdivisions) {
    Tweens& system = Tweens::For(t);
    const uint32_t i = CreateOnTransform(system.pool(), TweenKind::Path, t, local, duration);
    TweenExtra& x = system.pool().extra(i);
    // The points are copied because a span owns nothing and the caller's array may be gone before
    // the animation plays. The curve is not built here, as CatmullRomPath::Build also needs the
    // start point.
    x.pathPoints.assign(points.begin(), points.end());
    x.subdivisions = std::max(1, subdivisions);
    return HandleOf(system, i);
}

Tween Tween::MakeShake(Transform& t, bool rotation, float duration, glm::vec3 strength,
                       ShakeOptions options) {
    Tweens& system = Tweens::For(t);
    // The true passed for local makes a position shake move localPosition, so its offsets are in
    // the parent's space.
    const uint32_t i = CreateOnTransform(
        system.pool(), rotation ? TweenKind::ShakeRotation : TweenKind::ShakePosition, t, true,
        duration);
    // Snapping is dropped for rotation shakes, whose values are quaternion components and not
    // distances.
    if (options.snapping && !rotation) system.pool().node(i).flags |= TweenNode::Snapping;
    ShakeWave& wave = system.pool().extra(i).shake;
    // Assigning a fresh wave also puts its private cursor back to -1, so the first At starts a new
    // walk and does not continue from points cached for an earlier shake.
    wave = ShakeWave{};
    wave.strength = strength;
    wave.duration = std::max(0.0f, duration);
    // Vibrato counts points per second: 10 over 0.5 seconds gives 5 segments of 0.1 seconds each.
    // The randomness below is stored as given, because the wave clamps it to 0 to 180 when it
    // draws a point.
    wave.vibrato = std::max(1, options.vibrato);
    wave.randomness = options.randomness;
    wave.fadeOut = options.fadeOut;
    // The seed is drawn once per animation. The wave derives each point from the seed and the
    // point's number, so going back to an earlier time rebuilds the same zigzag.
    wave.seed = Random::NextRaw();
    return HandleOf(system, i);
}

Tween Tween::Jump(Transform& t, glm::vec3 to, float height, int jumps, float duration) {
    return MakeJump(t, false, to, height, jumps, duration);
}
Tween Tween::LocalJump(Transform& t, glm::vec3 to, float height, int jumps, float duration) {
    return MakeJump(t, true, to, height, jumps, duration);
}
Tween Tween::Path(Transform& t, std::span<const glm::vec3> points, float duration,
                  int subdivisions) {
    return MakePath(t, false, points, duration, subdivisions);
}
Tween Tween::LocalPath(Transform& t, std::span<const glm::vec3> points, float duration,
                       int subdivisions) {
    return MakePath(t, true, points, duration, subdivisions);
}
Tween Tween::ShakePosition(Transform& t, float duration, glm::vec3 strength, ShakeOptions options) {
    return MakeShake(t, false, duration, strength, options);
}
Tween Tween::ShakeRotation(Transform& t, float duration, glm::vec3 strength, ShakeOptions options) {
    return MakeShake(t, true, duration, strength, options);
}

// ---- by target and id ---------------------------------------------------------------

namespace {

// Neither a target nor an id tells these helpers which scene holds its animations, so each listed
// system is asked and the counts are added: 2 from one pool and 1 from another return 3.
int ForTarget(const Object& target, TweenPool::Action action) {
    int count = 0;
    // By index: a callback may end a scene's system (rare) while we go.
    const auto& systems = Tweens::All();
    // The size is read again on each pass, so the index stays within the list if it shrinks during
    // a callback; the iterators of a range-based loop could be left dangling.
    for (size_t k = 0; k < systems.size(); ++k)
        count += systems[k]->pool().ForTarget(target.id(), action);
    return count;
}

int ForId(std::string_view id, TweenPool::Action action) {
    int count = 0;
    const auto& systems = Tweens::All();
    for (size_t k = 0; k < systems.size(); ++k)
        count += systems[k]->pool().ForId(id, action);
    return count;
}

}  // namespace

// The complete flag only selects the action handed to the pools. The return value is the sum of
// what they report, and 0 when none finds a match.
int Tween::Kill(const Object& target, bool complete) {
    return ForTarget(target,
                     complete ? TweenPool::Action::KillCompleting : TweenPool::Action::Kill);
}
int Tween::Kill(std::string_view id, bool complete) {
    return ForId(id, complete ? TweenPool::Action::KillCompleting : TweenPool::Action::Kill);
}
int Tween::Complete(const Object& target) {
    return ForTarget(target, TweenPool::Action::Complete);
}
int Tween::Complete(std::string_view id) {
    return ForId(id, TweenPool::Action::Complete);
}
int Tween::Restart(const Object& target) {
    return ForTarget(target, TweenPool::Action::Restart);
}
int Tween::Restart(std::string_view id) {
    return ForId(id, TweenPool::Action::Restart);
}

}  // namespace engine
