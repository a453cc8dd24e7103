#pragma once

// Internal to engine/motion: the storage and stepping of a scene's animations. Game code
// uses Tween and Sequence.

#include <deque>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/motion/CatmullRomPath.h"
#include "engine/motion/PlainSetter.h"
#include "engine/motion/ShakeWave.h"
#include "engine/motion/TweenChannel.h"
#include "engine/motion/TweenHandle.h"

namespace engine {

using ValueGetter = SmallFunction<glm::vec4(Object* target), 16>;
// A vector setter too big for a VectorSetter, kept in TweenExtra and called through one.
using ValueSetter = SmallFunction<void(Object* target, const glm::vec4& value), 8>;
using TextSetter = SmallFunction<void(Object* target, std::string_view text), 16>;

enum class TweenKind : uint8_t {
    Float,     // lerp of one float through a FloatSetter, all in the node
    Value,     // lerp from -> to (vectors, and floats with a large setter)
    Rotation,  // slerp between quaternions
    Jump,      // lerp with arcs in y
    Path,      // along a CatmullRomPath
    ShakePosition,
    ShakeRotation,
    Counter,  // whole numbers written as text
    Sequence,
    Callback,  // a sequence's callback: nothing but its completion
};

// What a step touches, kept together and small: the nodes are walked in order every frame,
// so their size is the memory the step streams through. A float animation touches nothing
// else; the rest lives in TweenExtra.
struct TweenNode {
    enum Flag : uint16_t {
        InUse = 1 << 0,
        Started = 1 << 1,  // start values read
        Done = 1 << 2,     // reached its end (for a sequence's part: in this loop)
        Dead = 1 << 3,     // killed or ended: the handle reads dead
        Child = 1 << 4,    // owned by a sequence
        Busy = 1 << 5,     // being stepped
        PendingComplete = 1 << 6,
        PendingRestart = 1 << 7,
        HasFrom = 1 << 8,
        Relative = 1 << 9,
        HasTarget = 1 << 10,
        Snapping = 1 << 11,
        HasUpdate = 1 << 12,
        HasLoop = 1 << 13,
        HasComplete = 1 << 14,
        Plain = 1 << 15,  // a float, vector or rotation animation: the short step may take it
    };
    double startTime = 0.0;  // for top-level animations: frame time of local time 0
    double inverse = 0.0;    // 1 / duration, from the start on (a division less per step)
    uint32_t generation = 1;
    uint16_t flags = 0;
    TweenKind kind = TweenKind::Value;
    Ease ease = kDefaultEase;
    int32_t loops = 1;  // < 0: endless
    int32_t completedLoops = 0;
    float delay = 0.0f;
    float duration = 0.0f;
    float fraction = 0.0f;  // of the current loop
    LoopType loopType = LoopType::Restart;
    TweenChannel channel = TweenChannel::Float;  // floats, vectors and rotations
    ObjectId target;
    union {
        float fromX = 0.0f;  // floats
        // Rotations, from their start on: the angle between from and to, so that a step
        // needs one sine and cosine; 0 when the two are too close to turn between.
        float angle;
    };
    float toX = 0.0f;  // floats
    FloatSetter setFloat;
};

struct SequenceEntry {
    uint32_t node = UINT32_MAX;  // none for an interval
    double start = 0.0;
    double span = 0.0;  // intervals only; parts report their own
};

// The values of every kind but Float, Counter, Sequence and Callback: what their step
// reads besides the node, one cache line of its own, kept apart from TweenExtra so that
// it too streams through little memory.
struct alignas(64) TweenValue {
    glm::vec4 from{0.0f}, to{0.0f};
    // Rotations, from their start on: the unit rotation at right angles to `from` towards
    // `to` the shortest way (with the node's angle). Where the angle is 0: a lerp towards
    // `across`, then `to` with its sign for the shortest way.
    glm::vec4 across{0.0f};
    VectorSetter set;  // also for a channel, where the step is not the writer
};
static_assert(sizeof(TweenValue) == 64);

// The rest of an animation. What every animation uses comes first; the parts of each kind
// are reset only for that kind, so making and ending a plain animation stays cheap.
struct TweenExtra {
    ValueGetter get;
    ValueSetter largeSet;          // a setter too big for TweenValue::set, which calls it
    uint32_t id = 0;               // interned; 0 for none
    uint32_t parent = UINT32_MAX;  // the sequence holding it
    TweenCallback onUpdate, onLoopComplete, onComplete;
    // jump arcs
    float height = 0.0f;
    int jumps = 1;
    // counters
    TextSetter setText;
    long long countFrom = 0, countTo = 0, countShown = 0;
    bool thousands = false;
    bool countWritten = false;
    // shakes and paths
    ShakeWave shake;
    std::vector<glm::vec3> pathPoints;
    int subdivisions = 10;
    CatmullRomPath path;
    // sequences, their parts in order of start
    std::vector<SequenceEntry> parts;
    double lastStart = 0.0;
    double seqTime = 0.0;  // time inside the current loop last reached
};

class TweenPool {
  public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // clock: the owning scene's, read when animations start and step.
    TweenPool(uint32_t serial, const Time& clock) : _serial(serial), _clock(clock) {}
    ~TweenPool();
    TweenPool(const TweenPool&) = delete;
    TweenPool& operator=(const TweenPool&) = delete;

    // A new top-level animation at local time 0 now, on target (may be null).
    uint32_t Create(TweenKind kind, Object* target);
    TweenHandle HandleOf(uint32_t index);
    TweenNode& node(uint32_t i) { return _nodes[i >> kShift][i & kMask]; }
    TweenExtra& extra(uint32_t i) { return _extras[i >> kShift][i & kMask]; }
    TweenValue& value(uint32_t i) { return _values[i >> kShift][i & kMask]; }
    // The live node behind a handle of this pool, or null.
    TweenNode* Find(uint32_t index, uint32_t generation);
    bool IsAlive(uint32_t index);

    // Advances every top-level animation to the current frame time.
    void Step();

    void Kill(uint32_t i, bool complete);
    void Complete(uint32_t i);
    void Restart(uint32_t i);
    void SetFrom(uint32_t i, const glm::vec4& packed, bool eulerDegrees);

    // Sequences.
    void Append(uint32_t sequence, uint32_t part);
    void Join(uint32_t sequence, uint32_t part);
    void Insert(uint32_t sequence, double at, uint32_t part);
    void AppendInterval(uint32_t sequence, double seconds);
    // One loop of a node without its delay: a sequence's parts, or its duration.
    double LoopLength(uint32_t i);

    // Acting on every live animation with this target or id; return how many.
    enum class Action { Kill, KillCompleting, Complete, Restart };
    int ForTarget(ObjectId target, Action action);
    int ForId(std::string_view id, Action action);

    uint32_t InternId(std::string_view id);
    size_t runningCount();

  private:
    static constexpr uint32_t kShift = 8, kMask = (1u << kShift) - 1;

    struct Found {
        uint32_t index, generation;
    };
    template <class Match>
    int ForEach(Match match, Action action);
    void Act(uint32_t i, Action action);

    // Steps with re-entry guarded: a Complete or Restart asked for from the node's own
    // callbacks waits until its step is over. Returns false once the node has ended.
    bool StepGuarded(uint32_t i, double t);
    bool StepLeaf(uint32_t i, double t);
    // What a plain float, vector or rotation animation, begun, has set: it steps without
    // the general checks. One test of the flags tells.
    static constexpr uint16_t kPlainMask =
        TweenNode::InUse | TweenNode::Started | TweenNode::Dead | TweenNode::Child |
        TweenNode::Busy | TweenNode::PendingComplete | TweenNode::PendingRestart |
        TweenNode::HasUpdate | TweenNode::HasLoop | TweenNode::HasComplete | TweenNode::Plain;
    static constexpr uint16_t kPlainReady =
        TweenNode::InUse | TweenNode::Started | TweenNode::Plain;
    struct Running;
    // One entry of the walk: stepped, then kept in the list or dropped from it.
    enum class Walked { Keep, Drop };
    Walked StepRunning(const Running& r, double now);
    bool StepPlain(TweenNode& n, const Running& r, double t);
    // The general end of a plain step whose setter acted on it, in loop.
    [[gnu::noinline]] bool AfterPlain(uint32_t i, int loop);
    // A step the general way, kept out of the walk's loop.
    [[gnu::noinline]] bool StepGeneral(uint32_t i, double t);
    // The value of a plain animation at eased fraction e.
    void ApplyPlain(TweenNode& n, TweenValue& v, Object* target, float e);
    // Readies a rotation's step once its start is known.
    void PrepareRotation(uint32_t i);
    // After the values of a leaf are set: OnUpdate, the loops reached, and the end.
    bool AfterApply(uint32_t i, bool ended, int loop, double length);
    // After a guarded step: the Complete or Restart asked for meanwhile, and the end.
    bool Settle(uint32_t i, bool alive);
    bool StepSequence(uint32_t i, double t);
    // Marks the end and runs OnComplete; returns false, as a step that ended does.
    bool Finish(uint32_t i);
    // A sequence's parts moved forwards to time tau, with their callbacks.
    bool PlayForwards(uint32_t i, double tau);
    // Values only (plus OnUpdate), at local time t, in either direction.
    void Seek(uint32_t i, double t);
    void SeekSequence(uint32_t i, double tau);
    // Loop counts and times cleared, through a sequence's parts; with values, the start
    // values are set again and sequences go back to their beginning.
    void Rewind(uint32_t i, bool values);
    void CompleteNow(uint32_t i);
    void RestartNow(uint32_t i);
    void Begin(uint32_t i, Object* target);
    void Apply(uint32_t i, Object* target, float eased);
    // Resolves the target; false (and dead) when it is gone.
    bool Resolve(uint32_t i, Object*& target);
    // Runs a callback if there is one, reporting an error escaping it. False when the node
    // died meanwhile.
    bool Fire(uint32_t i, TweenHandle::Event event) {
        const TweenNode& n = node(i);
        const uint16_t bit = event == TweenHandle::Event::Update         ? TweenNode::HasUpdate
                             : event == TweenHandle::Event::LoopComplete ? TweenNode::HasLoop
                                                                         : TweenNode::HasComplete;
        if (n.flags & bit) return Run(i, event);
        return !(n.flags & TweenNode::Dead);
    }
    bool Run(uint32_t i, TweenHandle::Event event);
    void Release(uint32_t i);
    double Span(uint32_t i);  // delay plus every loop
    void InsertPart(uint32_t sequence, SequenceEntry entry);
    void Adopt(uint32_t sequence, uint32_t part);

    uint32_t _serial;
    const Time& _clock;
    std::vector<std::unique_ptr<TweenNode[]>> _nodes;
    std::vector<std::unique_ptr<TweenExtra[]>> _extras;
    std::vector<std::unique_ptr<TweenValue[]>> _values;
    uint32_t _size = 0;  // slots handed out so far
    std::vector<uint32_t> _free;
    const TweenNode* _steppingPlain = nullptr;  // the plain animation whose setter is running
    // A top-level animation, with the addresses of its node and values: they never move,
    // and the step starts from them without looking them up.
    struct Running {
        TweenNode* node;
        TweenValue* value;
        uint32_t index, generation;
    };
    std::vector<Running> _running, _walk;     // top-level animations in order of creation
    std::deque<std::vector<Found>> _scratch;  // one per nesting of ForEach
    size_t _scratchDepth = 0;
    struct IdHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, uint32_t, IdHash, std::equal_to<>> _ids;
};

}  // namespace engine
