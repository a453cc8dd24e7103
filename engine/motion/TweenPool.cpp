#include "engine/motion/TweenPool.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <exception>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/motion/MotionValue.h"

namespace engine {
namespace {

using Flag = TweenNode::Flag;

// Where local time t (delay removed) falls: which loop, how far into it, and whether the
// last loop has been reached. Boundaries use the tolerance of Time::Reached, so a loop ends
// in the same frame as a timed wait of the same length.
struct LoopPoint {
    int loop = 0;
    double phase = 0.0;
    double fraction = 1.0;  // phase / length
    bool ended = false;
};

// Called for every animation in every frame: kept inline on purpose.
[[gnu::always_inline]] inline LoopPoint Locate(double t, double length, double inverse, int loops) {
    if (length <= 0.0) [[unlikely]]
        return {0, 0.0, 1.0, true};
    if (loops >= 0 && Time::Reached(t, length * loops)) [[unlikely]]
        return {loops - 1, length, 1.0, true};
    // Truncation is floor here (t is not negative), and cheaper than a call to floor.
    long long k = t > 0.0 ? static_cast<long long>((t + 1e-6) * inverse) : 0;
    if (loops >= 0) k = std::min<long long>(k, loops - 1);
    const double phase = std::clamp(t - static_cast<double>(k) * length, 0.0, length);
    return {static_cast<int>(k), phase, std::min(1.0, phase * inverse), false};
}

bool Forward(const TweenNode& n, int loop) {
    return n.loopType == LoopType::Restart || loop % 2 == 0;
}

// Loops a node completes in all: one for a pass of no length.
int FinalLoops(const TweenNode& n, double length) {
    return length > 0.0 && n.loops > 0 ? n.loops : 1;
}

// Sine and cosine of x in [0, pi/2], the most a rotation's step turns (the shortest way
// between two rotations is at most half a turn, which is pi/2 between quaternions):
// polynomials of degree 9 and 8 fitted for the least greatest error there. Worked in
// floats they stay within 2e-7 of the true values, as the Taylor series to x^11 and x^12
// did, with three terms fewer and no call in the step.
struct SinCos {
    float sin, cos;
};
[[gnu::always_inline]] inline SinCos SinCosOfTurn(float x) {
    const float x2 = x * x;
    const float s =
        x * (1.0f + x2 * (-0.166666567f +
                          x2 * (0.00833301712f + x2 * (-0.000198066147f + x2 * 2.60005481e-06f))));
    const float c =
        1.0f +
        x2 * (-0.499999315f + x2 * (0.0416639894f + x2 * (-0.00138559274f + x2 * 2.31943868e-05f)));
    return {s, c};
}

// Four lanes at once: the arithmetic of glm's vec4, which the compiler otherwise leaves
// one lane at a time.
// a * u + b * t in every lane.
Lanes Mix(const glm::vec4& a, float u, const glm::vec4& b, float t) {
    return LanesOf(a) * u + LanesOf(b) * t;
}

glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t) {
    return Vec4Of(Mix(a, 1.0f - t, b, t));  // exact at both ends
}
// One lane of the same, the same arithmetic.
float Lerp(float a, float b, float t) {
    return a * (1.0f - t) + b * t;
}
// Three lanes of the same, written where they go.
void LerpInto(glm::vec3& out, const glm::vec4& a, const glm::vec4& b, float t) {
    const Lanes p = Mix(a, 1.0f - t, b, t);
    std::memcpy(&out, &p, sizeof out);
}

std::string_view FormatCount(long long value, bool thousands, char (&out)[32]) {
    char digits[24];
    int n = 0;
    unsigned long long v = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                     : static_cast<unsigned long long>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    int len = 0;
    if (value < 0) out[len++] = '-';
    for (int k = n - 1; k >= 0; --k) {
        out[len++] = digits[k];
        if (thousands && k > 0 && k % 3 == 0) out[len++] = ',';
    }
    return {out, static_cast<size_t>(len)};
}

void Report(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error("an animation callback stopped: " + Log::Describe(e));
    } catch (...) {
        Log::Error("an animation callback stopped: unknown error");
    }
}

}  // namespace

TweenPool::~TweenPool() = default;

uint32_t TweenPool::Create(TweenKind kind, Object* target) {
    uint32_t i;
    if (!_free.empty()) {
        i = _free.back();
        _free.pop_back();
    } else {
        if ((_size >> kShift) == _nodes.size()) {
            _nodes.push_back(std::make_unique<TweenNode[]>(kMask + 1));
            _extras.push_back(std::make_unique<TweenExtra[]>(kMask + 1));
            _values.push_back(std::make_unique<TweenValue[]>(kMask + 1));
        }
        i = _size++;
    }
    TweenNode& n = node(i);
    n.flags = kind <= TweenKind::Rotation ? Flag::InUse | Flag::Plain : Flag::InUse;
    n.kind = kind;
    const bool ownTiming = kind == TweenKind::Jump || kind == TweenKind::ShakePosition ||
                           kind == TweenKind::ShakeRotation;
    n.ease = ownTiming ? Ease::Linear : kDefaultEase;
    if (target) {
        n.target = target->id();
        n.flags |= Flag::HasTarget;
    }
    n.startTime = _clock.time;
    _running.push_back({&n, &value(i), i, n.generation});
    return i;
}

TweenHandle TweenPool::HandleOf(uint32_t index) {
    return TweenHandle(_serial, index, node(index).generation);
}

TweenNode* TweenPool::Find(uint32_t index, uint32_t generation) {
    if (index >= _size) return nullptr;
    TweenNode& n = node(index);
    return n.generation == generation && (n.flags & Flag::InUse) ? &n : nullptr;
}

bool TweenPool::IsAlive(uint32_t index) {
    for (uint32_t i = index; i != kNone; i = extra(i).parent)
        if (node(i).flags & Flag::Dead) return false;
    return true;
}

size_t TweenPool::runningCount() {
    size_t count = 0;
    for (const Running& r : _running) {
        const TweenNode& n = *r.node;
        if (n.generation == r.generation && !(n.flags & (Flag::Dead | Flag::Child))) ++count;
    }
    return count;
}

// ---- stepping -------------------------------------------------------------------------

// The same steps as StepGuarded and StepLeaf, for a begun float, vector or rotation
// animation without callbacks, while nothing but its setter runs; the rest goes the
// general way.
[[gnu::always_inline]] inline bool TweenPool::StepPlain(TweenNode& n, const Running& r, double t) {
    if (!Time::Reached(t, n.delay)) [[unlikely]]
        return true;
    Object* target = nullptr;
    if (n.flags & Flag::HasTarget) {
        target = Object::Resolve(n.target);
        if (!target) [[unlikely]] {
            n.flags |= Flag::Dead;
            return false;
        }
    }
    const LoopPoint at =
        Locate(t - n.delay, n.duration > 0.0f ? n.duration : 0.0, n.inverse, n.loops);
    // The last step goes the general way, once per animation.
    if (at.ended) [[unlikely]]
        return StepGeneral(r.index, t);
    const double f = at.fraction;
    n.fraction = static_cast<float>(f);
    const float eased = EaseAt(n.ease, static_cast<float>(Forward(n, at.loop) ? f : 1.0 - f));
    // Busy while the setter runs, kept in the pool rather than the node: no store to the
    // node on the common path. Left set after it, as no other code runs before the next
    // plain step sets it again; every other way out of the walk's loop clears it.
    _steppingPlain = &n;
    ApplyPlain(n, *r.value, target, eased);
    // The setter may have added a callback or ended or restarted the animation.
    if ((n.flags & kPlainMask) == kPlainReady) [[likely]] {
        if (at.loop > n.completedLoops) n.completedLoops = at.loop;
        return true;
    }
    // Nothing moves the walked list, so its entry still names the node.
    return AfterPlain(r.index, at.loop);
}

bool TweenPool::StepGeneral(uint32_t i, double t) {
    _steppingPlain = nullptr;
    return StepGuarded(i, t);
}

[[gnu::always_inline]] inline TweenPool::Walked TweenPool::StepRunning(const Running& r,
                                                                       double now) {
    TweenNode& n = *r.node;
    if (n.generation != r.generation) return Walked::Drop;
    bool alive;
    if ((n.flags & kPlainMask) == kPlainReady) [[likely]]
        alive = StepPlain(n, r, now - n.startTime);
    else if (n.flags & Flag::Child)
        return Walked::Drop;  // its sequence steps it
    else
        alive = !(n.flags & Flag::Dead) && StepGeneral(r.index, now - n.startTime);
    if (alive) [[likely]]
        return Walked::Keep;
    _steppingPlain = nullptr;
    Release(r.index);
    return Walked::Drop;
}

void TweenPool::Step() {
    // Walk what was running when the step began; animations made meanwhile land in
    // _running and follow the survivors, keeping the order of creation. Nothing else adds
    // to the walked list, so its ends hold through the walk.
    _walk.swap(_running);
    const double now = _clock.time;  // callbacks cannot move the clock
    Running* const end = _walk.data() + _walk.size();
    Running* r = _walk.data();
    // While every animation stays, the list stays as it is; from the first that goes, the
    // survivors move up.
    while (r != end && StepRunning(*r, now) == Walked::Keep)
        ++r;
    Running* kept = r;
    if (r != end) {
        for (++r; r != end; ++r) {
            if (StepRunning(*r, now) == Walked::Keep) *kept++ = *r;
        }
    }
    _steppingPlain = nullptr;
    _walk.resize(static_cast<size_t>(kept - _walk.data()));
    _walk.insert(_walk.end(), _running.begin(), _running.end());
    _running.clear();
    _running.swap(_walk);
}

[[gnu::always_inline]] inline bool TweenPool::StepGuarded(uint32_t i, double t) {
    TweenNode& n = node(i);
    n.flags |= Flag::Busy;
    bool alive = n.kind == TweenKind::Sequence ? StepSequence(i, t) : StepLeaf(i, t);
    n.flags &= ~Flag::Busy;
    return Settle(i, alive);
}

bool TweenPool::AfterPlain(uint32_t i, int loop) {
    _steppingPlain = nullptr;
    TweenNode& n = node(i);
    n.flags |= Flag::Busy;
    const bool alive =
        !(n.flags & Flag::Dead) && AfterApply(i, false, loop, n.duration > 0.0f ? n.duration : 0.0);
    n.flags &= ~Flag::Busy;
    return Settle(i, alive);
}

[[gnu::always_inline]] inline void TweenPool::ApplyPlain(TweenNode& n, TweenValue& v,
                                                         Object* target, float e) {
    if (n.channel == TweenChannel::Float) [[likely]] {
        n.setFloat(target, Lerp(n.fromX, n.toX, e));
        return;
    }
    switch (n.channel) {
        case TweenChannel::Vector:
            v.set(target, Mix(v.from, 1.0f - e, v.to, e));
            return;
        case TweenChannel::LocalPosition:
            LerpInto(static_cast<Transform*>(target)->localPosition, v.from, v.to, e);
            return;
        case TweenChannel::Float:
        case TweenChannel::Turn:
        case TweenChannel::LocalRotation:
        case TweenChannel::Rotation:
            break;
    }
    // glm::slerp with its angle worked out once: from * cos + across * sin of the part of
    // the angle turned. The ends are exact.
    Lanes q;
    if (e <= 0.0f) {
        q = LanesOf(v.from);
    } else if (e >= 1.0f) {
        q = LanesOf(v.to);
    } else if (n.angle == 0.0f) {
        q = Mix(v.from, 1.0f - e, v.across, e);
    } else {
        const SinCos turn = SinCosOfTurn(e * n.angle);
        q = Mix(v.from, turn.cos, v.across, turn.sin);
    }
    using Q = MotionValue<glm::quat>;
    if (n.channel == TweenChannel::Turn) {
        v.set(target, q);
        return;
    }
    // A root's world rotation is its local one: no calls to find that out.
    Transform* t = static_cast<Transform*>(target);
    if (n.channel == TweenChannel::LocalRotation || !t->gameObject().parent())
        t->localRotation = Q::Unpack(Vec4Of(q));
    else
        t->SetRotation(Q::Unpack(Vec4Of(q)));
}

void TweenPool::PrepareRotation(uint32_t i) {
    TweenValue& v = value(i);
    // The choices glm::slerp makes: the shortest way, and a lerp where the two nearly agree.
    glm::vec4 to = v.to;
    float cosAngle = glm::dot(v.from, to);
    if (cosAngle < 0.0f) {
        to = -to;
        cosAngle = -cosAngle;
    }
    TweenNode& n = node(i);
    if (cosAngle > 1.0f - glm::epsilon<float>()) {
        n.angle = 0.0f;
        v.across = to;
        return;
    }
    n.angle = std::acos(cosAngle);
    v.across = (to - v.from * cosAngle) / std::sin(n.angle);
}

[[gnu::always_inline]] inline bool TweenPool::Settle(uint32_t i, bool alive) {
    TweenNode& n = node(i);
    if (!(n.flags & (Flag::PendingRestart | Flag::PendingComplete))) [[likely]] {
        if (!alive && !(n.flags & Flag::Child)) n.flags |= Flag::Dead;
        return alive;
    }
    if (n.flags & Flag::PendingRestart) {
        n.flags &= ~Flag::PendingRestart;
        if (!(n.flags & Flag::Dead)) {
            RestartNow(i);
            alive = true;
        }
    }
    if (n.flags & Flag::PendingComplete) {
        n.flags &= ~Flag::PendingComplete;
        if (alive && !(n.flags & Flag::Dead)) CompleteNow(i);
        alive = false;
    }
    if (!alive && !(n.flags & Flag::Child)) n.flags |= Flag::Dead;
    return alive;
}

bool TweenPool::Resolve(uint32_t i, Object*& target) {
    TweenNode& n = node(i);
    target = nullptr;
    if (!(n.flags & Flag::HasTarget)) return true;
    target = Object::Resolve(n.target);
    if (target) return true;
    n.flags |= Flag::Dead;  // the target died: end without a word
    return false;
}

[[gnu::always_inline]] inline bool TweenPool::StepLeaf(uint32_t i, double t) {
    TweenNode& n = node(i);
    if (n.flags & Flag::Dead) return false;
    if (!Time::Reached(t, n.delay)) return true;
    Object* target;
    if (!Resolve(i, target)) return false;
    if (!(n.flags & Flag::Started)) Begin(i, target);
    const double length = n.duration > 0.0f ? n.duration : 0.0;
    const LoopPoint at = Locate(t - n.delay, length, n.inverse, n.loops);
    const double f = at.fraction;
    n.fraction = static_cast<float>(f);
    const float eased = EaseAt(n.ease, static_cast<float>(Forward(n, at.loop) ? f : 1.0 - f));
    if (n.kind == TweenKind::Float)
        n.setFloat(target, Lerp(n.fromX, n.toX, eased));  // the common case, without a switch
    else
        Apply(i, target, eased);
    return AfterApply(i, at.ended, at.loop, length);
}

[[gnu::always_inline]] inline bool TweenPool::AfterApply(uint32_t i, bool ended, int loop,
                                                         double length) {
    TweenNode& n = node(i);
    if (!Fire(i, TweenHandle::Event::Update)) return false;
    const int reached = ended ? FinalLoops(n, length) : loop;
    while (n.completedLoops < reached) {
        ++n.completedLoops;
        if (!Fire(i, TweenHandle::Event::LoopComplete)) return false;
    }
    return ended ? Finish(i) : true;
}

bool TweenPool::StepSequence(uint32_t i, double t) {
    TweenNode& n = node(i);
    TweenExtra& x = extra(i);
    if (n.flags & Flag::Dead) return false;
    if (!Time::Reached(t, n.delay)) return true;
    n.flags |= Flag::Started;
    const double length = LoopLength(i);
    n.duration = static_cast<float>(length);
    const LoopPoint at = Locate(t - n.delay, length, length > 0.0 ? 1.0 / length : 0.0, n.loops);
    const int reached = at.ended ? FinalLoops(n, length) : at.loop;
    // Finish every loop the time has passed, in order, then play into the current one.
    while (n.completedLoops < reached) {
        if (Forward(n, n.completedLoops)) {
            if (!PlayForwards(i, length)) return false;
        } else {
            SeekSequence(i, 0.0);
            if (n.flags & Flag::Dead) return false;
        }
        ++n.completedLoops;
        if (!Fire(i, TweenHandle::Event::LoopComplete)) return false;
        if (at.ended && n.completedLoops >= reached) break;
        const bool forwards = Forward(n, n.completedLoops);
        for (size_t k = x.parts.size(); k-- > 0;)
            if (x.parts[k].node != kNone) Rewind(x.parts[k].node, n.loopType == LoopType::Restart);
        x.seqTime = forwards ? 0.0 : length;
    }
    if (!at.ended) {
        if (Forward(n, at.loop)) {
            if (!PlayForwards(i, at.phase)) return false;
        } else {
            SeekSequence(i, length - at.phase);
            if (n.flags & Flag::Dead) return false;
        }
    }
    n.fraction = static_cast<float>(at.fraction);
    if (!Fire(i, TweenHandle::Event::Update)) return false;
    return at.ended ? Finish(i) : true;
}

bool TweenPool::Finish(uint32_t i) {
    node(i).flags |= Flag::Done;
    Fire(i, TweenHandle::Event::Complete);
    return false;
}

bool TweenPool::PlayForwards(uint32_t i, double tau) {
    // By index: a callback may add parts or make animations while we walk.
    for (size_t k = 0; k < extra(i).parts.size(); ++k) {
        const SequenceEntry e = extra(i).parts[k];
        if (!Time::Reached(tau, e.start)) break;
        if (e.node == kNone) continue;
        if (node(e.node).flags & (Flag::Done | Flag::Dead)) continue;
        StepGuarded(e.node, std::max(0.0, tau - e.start));
        if (node(i).flags & Flag::Dead) return false;
    }
    extra(i).seqTime = tau;
    return true;
}

void TweenPool::SeekSequence(uint32_t i, double tau) {
    const double previous = extra(i).seqTime;
    const size_t count = extra(i).parts.size();
    if (tau < previous) {
        // Backwards: parts passed that start after tau return to their start values, the
        // latest first; then the parts under tau take their values, in order.
        for (size_t k = count; k-- > 0;) {
            const SequenceEntry e = extra(i).parts[k];
            if (e.node == kNone || e.start > previous || e.start <= tau) continue;
            Seek(e.node, 0.0);
        }
        for (size_t k = 0; k < count; ++k) {
            const SequenceEntry e = extra(i).parts[k];
            if (e.start > tau) break;
            if (e.node == kNone || e.start + Span(e.node) < tau) continue;
            Seek(e.node, tau - e.start);
        }
    } else {
        for (size_t k = 0; k < count; ++k) {
            const SequenceEntry e = extra(i).parts[k];
            if (e.start > tau) break;
            if (e.node == kNone || e.start + Span(e.node) < previous) continue;
            Seek(e.node, tau - e.start);
        }
    }
    extra(i).seqTime = tau;
}

void TweenPool::Seek(uint32_t i, double t) {
    TweenNode& n = node(i);
    if (n.flags & Flag::Dead) return;
    const double local = std::max(0.0, t - n.delay);
    if (n.kind == TweenKind::Sequence) {
        const double length = LoopLength(i);
        const LoopPoint at =
            Locate(local, length, length > 0.0 ? 1.0 / length : 0.0, std::max(n.loops, 1));
        SeekSequence(i, Forward(n, at.loop) ? at.phase : length - at.phase);
        return;
    }
    Object* target;
    if (!Resolve(i, target)) return;
    if (!(n.flags & Flag::Started)) {
        if (!Time::Reached(t, n.delay)) return;
        Begin(i, target);
    }
    const double length = n.duration > 0.0f ? n.duration : 0.0;
    const LoopPoint at = Locate(local, length, n.inverse, std::max(n.loops, 1));
    const double f = at.fraction;
    n.fraction = static_cast<float>(f);
    Apply(i, target, EaseAt(n.ease, static_cast<float>(Forward(n, at.loop) ? f : 1.0 - f)));
    Fire(i, TweenHandle::Event::Update);
}

void TweenPool::Rewind(uint32_t i, bool values) {
    TweenNode& n = node(i);
    if (n.kind == TweenKind::Sequence) {
        TweenExtra& x = extra(i);
        for (size_t k = x.parts.size(); k-- > 0;)
            if (x.parts[k].node != kNone) Rewind(x.parts[k].node, values);
        if (values) x.seqTime = 0.0;
    } else if (values && (n.flags & Flag::Started) && !(n.flags & Flag::Dead)) {
        Object* target;
        if (Resolve(i, target)) Apply(i, target, 0.0f);
    }
    n.flags &= ~Flag::Done;
    n.completedLoops = 0;
    n.fraction = 0.0f;
}

void TweenPool::CompleteNow(uint32_t i) {
    TweenNode& n = node(i);
    if (n.flags & Flag::Dead) return;
    if (n.loops < 0) n.loops = n.completedLoops + 1;  // an endless loop ends with this one
    const double end = std::max(0.0f, n.delay) + LoopLength(i) * std::max(1, n.loops);
    n.flags |= Flag::Busy;
    if (n.kind == TweenKind::Sequence)
        StepSequence(i, end);
    else
        StepLeaf(i, end);
    n.flags &= ~(Flag::Busy | Flag::PendingComplete | Flag::PendingRestart);
    n.flags |= Flag::Dead;
}

void TweenPool::RestartNow(uint32_t i) {
    TweenNode& n = node(i);
    if (n.flags & Flag::Dead) return;
    Rewind(i, true);
    if (!(n.flags & Flag::Child)) n.startTime = _clock.time;
}

void TweenPool::Begin(uint32_t i, Object* target) {
    TweenNode& n = node(i);
    TweenExtra& x = extra(i);
    TweenValue& v = value(i);
    n.flags |= Flag::Started;
    n.inverse = n.duration > 0.0f ? 1.0 / n.duration : 0.0;
    switch (n.kind) {
        case TweenKind::Float:
            if (!(n.flags & Flag::HasFrom)) n.fromX = x.get(target).x;
            if (n.flags & Flag::Relative) n.toX += n.fromX;
            break;
        case TweenKind::Value:
            if (!(n.flags & Flag::HasFrom)) v.from = x.get(target);
            if (n.flags & Flag::Relative) v.to += v.from;
            break;
        case TweenKind::Rotation:
            if (!(n.flags & Flag::HasFrom)) v.from = x.get(target);
            PrepareRotation(i);
            break;
        case TweenKind::Jump:
        case TweenKind::ShakePosition:
        case TweenKind::ShakeRotation:
            v.from = x.get(target);
            break;
        case TweenKind::Path:
            x.path.Build(glm::vec3(x.get(target)), x.pathPoints, x.subdivisions);
            break;
        default:
            break;
    }
}

void TweenPool::Apply(uint32_t i, Object* target, float e) {
    TweenNode& n = node(i);
    if (n.kind <= TweenKind::Rotation) {
        ApplyPlain(n, value(i), target, e);
        return;
    }
    TweenExtra& x = extra(i);
    TweenValue& v = value(i);
    switch (n.kind) {
        case TweenKind::Jump: {
            glm::vec4 p = Lerp(v.from, v.to, e);
            const float arcs = e * static_cast<float>(std::max(1, x.jumps));
            const float u = arcs - std::floor(arcs);
            p.y += x.height * 4.0f * u * (1.0f - u);
            v.set(target, p);
            break;
        }
        case TweenKind::Path:
            v.set(target, glm::vec4(x.path.At(e), 0.0f));
            break;
        case TweenKind::ShakePosition: {
            glm::vec4 p = v.from + glm::vec4(x.shake.At(e * x.shake.duration), 0.0f);
            if (n.flags & Flag::Snapping) p = glm::round(p);
            v.set(target, p);
            break;
        }
        case TweenKind::ShakeRotation: {
            using Q = MotionValue<glm::quat>;
            const glm::vec3 offset = x.shake.At(e * x.shake.duration);
            v.set(target, Q::Pack(Q::Unpack(v.from) * Transform::FromEuler(offset)));
            break;
        }
        case TweenKind::Counter: {
            const double value =
                static_cast<double>(x.countFrom) + static_cast<double>(x.countTo - x.countFrom) * e;
            const long long shown = e >= 1.0f ? x.countTo : std::llround(value);
            if (x.countWritten && shown == x.countShown) break;
            char text[32];
            x.countShown = shown;
            x.countWritten = true;
            x.setText(target, FormatCount(shown, x.thousands, text));
            break;
        }
        case TweenKind::Float:
        case TweenKind::Value:
        case TweenKind::Rotation:
        case TweenKind::Sequence:
        case TweenKind::Callback:
            break;
    }
}

bool TweenPool::Run(uint32_t i, TweenHandle::Event event) {
    TweenExtra& x = extra(i);
    TweenCallback& slot = event == TweenHandle::Event::Update         ? x.onUpdate
                          : event == TweenHandle::Event::LoopComplete ? x.onLoopComplete
                                                                      : x.onComplete;
    // Held aside while it runs, so that a callback may replace itself.
    TweenCallback call = std::move(slot);
    try {
        call(HandleOf(i));
    } catch (...) {
        Report(std::current_exception());
    }
    const uint16_t bit = event == TweenHandle::Event::Update         ? Flag::HasUpdate
                         : event == TweenHandle::Event::LoopComplete ? Flag::HasLoop
                                                                     : Flag::HasComplete;
    // Back in its place unless the callback replaced or removed itself.
    if (!slot && (node(i).flags & bit)) slot = std::move(call);
    return !(node(i).flags & Flag::Dead);
}

void TweenPool::Release(uint32_t i) {
    TweenNode& n = node(i);
    TweenExtra& x = extra(i);
    // Buffers keep their capacity, so a warm pool makes animations without allocating.
    x.get.Reset();
    x.largeSet.Reset();
    if (n.kind != TweenKind::Float) value(i) = TweenValue{};
    if (n.flags & Flag::HasUpdate) x.onUpdate.Reset();
    if (n.flags & Flag::HasLoop) x.onLoopComplete.Reset();
    if (n.flags & Flag::HasComplete) x.onComplete.Reset();
    x.id = 0;
    x.parent = kNone;
    switch (n.kind) {
        case TweenKind::Counter:
            x.setText.Reset();
            x.countWritten = false;
            break;
        case TweenKind::Path:
            x.pathPoints.clear();
            break;
        case TweenKind::Sequence:
            for (const SequenceEntry& e : x.parts)
                if (e.node != kNone) Release(e.node);
            x.parts.clear();
            x.lastStart = 0.0;
            x.seqTime = 0.0;
            break;
        default:
            break;
    }
    const uint32_t generation = n.generation + 1 == 0 ? 1 : n.generation + 1;
    n = TweenNode{};
    n.generation = generation;
    _free.push_back(i);
}

// ---- control --------------------------------------------------------------------------

void TweenPool::Kill(uint32_t i, bool complete) {
    TweenNode& n = node(i);
    if (n.flags & Flag::Dead) return;
    if (complete)
        Complete(i);
    else
        n.flags |= Flag::Dead;
}

void TweenPool::Complete(uint32_t i) {
    TweenNode& n = node(i);
    if (n.flags & Flag::Dead) return;
    if ((n.flags & Flag::Busy) || &n == _steppingPlain)
        n.flags |= Flag::PendingComplete;
    else
        CompleteNow(i);
}

void TweenPool::Restart(uint32_t i) {
    TweenNode& n = node(i);
    if (n.flags & Flag::Dead) return;
    if ((n.flags & Flag::Busy) || &n == _steppingPlain)
        n.flags |= Flag::PendingRestart;
    else
        RestartNow(i);
}

void TweenPool::SetFrom(uint32_t i, const glm::vec4& packed, bool eulerDegrees) {
    TweenNode& n = node(i);
    assert((n.kind == TweenKind::Float || n.kind == TweenKind::Value ||
            n.kind == TweenKind::Rotation) &&
           "only plain and rotation animations take a start value");
    n.flags |= Flag::HasFrom;
    Object* target;
    if (n.kind == TweenKind::Float) {
        n.fromX = packed.x;
        if (Resolve(i, target)) n.setFloat(target, n.fromX);
        return;
    }
    glm::vec4 from = packed;
    if (n.kind == TweenKind::Rotation && eulerDegrees)
        from = MotionValue<glm::quat>::Pack(Transform::FromEuler(glm::vec3(packed)));
    TweenValue& v = value(i);
    v.from = from;
    if (n.kind == TweenKind::Rotation && (n.flags & Flag::Started)) PrepareRotation(i);
    if (Resolve(i, target)) v.set(target, from);
}

// ---- sequences ------------------------------------------------------------------------

double TweenPool::LoopLength(uint32_t i) {
    TweenNode& n = node(i);
    if (n.kind != TweenKind::Sequence) return n.duration > 0.0f ? n.duration : 0.0;
    double length = 0.0;
    for (const SequenceEntry& e : extra(i).parts)
        length = std::max(length, e.start + (e.node == kNone ? e.span : Span(e.node)));
    return length;
}

double TweenPool::Span(uint32_t i) {
    const TweenNode& n = node(i);
    return std::max(0.0f, n.delay) + LoopLength(i) * std::max(1, n.loops);
}

void TweenPool::InsertPart(uint32_t sequence, SequenceEntry entry) {
    auto& parts = extra(sequence).parts;
    auto at = std::upper_bound(parts.begin(), parts.end(), entry.start,
                               [](double s, const SequenceEntry& e) { return s < e.start; });
    parts.insert(at, entry);
}

void TweenPool::Adopt(uint32_t sequence, uint32_t part) {
    TweenNode& p = node(part);
    assert(part != sequence && !(p.flags & Flag::Child) && "already in a sequence");
    assert(!(p.flags & Flag::Started) && "a part must join its sequence before it begins");
    assert(p.loops >= 0 && "a part of a sequence cannot loop endlessly");
    if (p.loops < 0) p.loops = 1;
    p.flags |= Flag::Child;
    extra(part).parent = sequence;
}

void TweenPool::Append(uint32_t sequence, uint32_t part) {
    Adopt(sequence, part);
    const double at = LoopLength(sequence);
    InsertPart(sequence, {part, at, 0.0});
    extra(sequence).lastStart = at;
}

void TweenPool::Join(uint32_t sequence, uint32_t part) {
    Adopt(sequence, part);
    const double at = extra(sequence).lastStart;
    InsertPart(sequence, {part, at, 0.0});
}

void TweenPool::Insert(uint32_t sequence, double at, uint32_t part) {
    Adopt(sequence, part);
    at = std::max(0.0, at);
    InsertPart(sequence, {part, at, 0.0});
    extra(sequence).lastStart = at;
}

void TweenPool::AppendInterval(uint32_t sequence, double seconds) {
    InsertPart(sequence, {kNone, LoopLength(sequence), std::max(0.0, seconds)});
}

// ---- by target and id -----------------------------------------------------------------

template <class Match>
int TweenPool::ForEach(Match match, Action action) {
    // Collect first: acting runs callbacks, which may make or end animations.
    if (_scratchDepth == _scratch.size()) _scratch.emplace_back();
    std::vector<Found>& found = _scratch[_scratchDepth++];
    found.clear();
    for (uint32_t i = 0; i < _size; ++i) {
        const TweenNode& n = node(i);
        if ((n.flags & Flag::InUse) && IsAlive(i) && match(i)) found.push_back({i, n.generation});
    }
    int count = 0;
    for (size_t k = 0; k < found.size(); ++k) {
        const Found f = found[k];
        if (node(f.index).generation != f.generation || !IsAlive(f.index)) continue;
        ++count;
        switch (action) {
            case Action::Kill:
                Kill(f.index, false);
                break;
            case Action::KillCompleting:
                Kill(f.index, true);
                break;
            case Action::Complete:
                Complete(f.index);
                break;
            case Action::Restart:
                Restart(f.index);
                break;
        }
    }
    --_scratchDepth;
    return count;
}

int TweenPool::ForTarget(ObjectId target, Action action) {
    return ForEach(
        [&](uint32_t i) {
            const TweenNode& n = node(i);
            return (n.flags & Flag::HasTarget) && n.target == target;
        },
        action);
}

int TweenPool::ForId(std::string_view id, Action action) {
    auto it = _ids.find(id);
    if (it == _ids.end()) return 0;
    const uint32_t token = it->second;
    return ForEach([&](uint32_t i) { return extra(i).id == token; }, action);
}

uint32_t TweenPool::InternId(std::string_view id) {
    auto it = _ids.find(id);
    if (it != _ids.end()) return it->second;
    const uint32_t token = static_cast<uint32_t>(_ids.size()) + 1;
    _ids.emplace(std::string(id), token);
    return token;
}

}  // namespace engine
