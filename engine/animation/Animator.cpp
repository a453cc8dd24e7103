/*
 * Plays a controller's state machine and writes the result to the local transforms of the nodes
 * below the object. SetController resets the parameter values and has Bind turn channel names into
 * indices, so a frame does no name lookups. Advance then works in a fixed order: choose a
 * transition, move the clock, move the root, fire events, sample and blend, write the transforms.
 * The parameter setters only change _values, which the next CheckTransitions reads. Event
 * receivers run in the middle of Advance and may call back into the animator, so the steps after
 * them read the state afresh.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/animation/AnimationSystem.h"
#include "engine/assets/LoadError.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

using C = AnimatorController;

// Most passes of a looping clip whose events one frame fires; a frame longer than this many
// loops is a stall, and its surplus passes are dropped.
constexpr int kMaxPassesPerFrame = 16;

// Clip keys hold a rotation as x, y, z, w, while glm's constructor takes w first.
glm::quat Quat(glm::vec4 v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}

// Walks parents before children, starting with the object itself. emplace keeps the entry it has,
// so when two nodes share a name the first one met is the one animated.
void Collect(GameObject& go, std::unordered_map<std::string, Transform*>& out) {
    out.emplace(go.name, &go.transform());
    for (auto& child : go.children())
        Collect(*child, out);
}

}  // namespace

RAILLEAP_COMPONENT(Animator);

void Animator::Describe(SchemaBuilder<Animator>& s) {
    s.Field<&Animator::controllerPath>("controller")
        .Field<&Animator::applyRootMotion>("applyRootMotion")
        .Field<&Animator::_speed>("speed");
}

// NaN is turned away first because max(0, NaN) gives 0, which would stop the animation instead of
// keeping the old speed.
void Animator::SetSpeed(float speed) {
    if (std::isnan(speed)) return;
    _speed = std::max(0.0f, speed);
}

// A controller set before waking takes precedence over controllerPath. When loading fails the
// error is logged and the animator stays without a controller, so Advance returns at once.
void Animator::Awake() {
    if (Scene* scene = gameObject().scene()) scene->System<AnimationSystem>();
    if (!_controller && !controllerPath.empty()) {
        try {
            SetController(AnimatorController::Load(controllerPath));
        } catch (const LoadError& e) {
            Log::Error(std::string("animator on ") + gameObject().path() + ": " + e.what());
        }
    }
    if (std::isnan(_speed)) _speed = 1.0f;  // a data file's speed goes through no setter
    _speed = std::max(0.0f, _speed);
}

void Animator::OnEnable() {
    if (Scene* scene = gameObject().scene(); scene && !_registered) {
        scene->System<AnimationSystem>().Add(*this);
        _registered = true;
    }
}

void Animator::OnDisable() {
    // The system may be absent here, and then there is no list to leave. During a step Remove only
    // blanks the slot, so an event may disable an animator, even the one being advanced.
    if (Scene* scene = gameObject().scene(); scene && _registered)
        if (auto* system = scene->FindSystem<AnimationSystem>()) system->Remove(*this);
    // Cleared even when no scene or system was found, so that a later OnEnable registers again.
    _registered = false;
}

// Null is allowed and leaves the animator idle. Everything indexed by state or parameter belongs
// to one controller, so all of it is reset before the new one is bound.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _values.clear();
    _settledState = -1;
    _state = -1;
    _previous = -1;
    _time = 0.0f;
    if (!_controller) return;
    // A trigger starts as not pending, whatever default the controller gives it.
    for (auto& p : _controller->parameters)
        _values.push_back(p.type == C::ParameterType::Trigger ? 0 : p.defaultValue);
    Bind();
    _state = _controller->defaultState;
}

// Resolves each state's channels to entries in _targets, and records the transforms' present
// values as the rest pose. It must run again whenever the controller changes.
void Animator::Bind() {
    std::unordered_map<std::string, Transform*> byName;
    Collect(gameObject(), byName);
    _targets.clear();
    _bindings.clear();
    std::unordered_map<Transform*, int> index;
    for (auto& state : _controller->states) {
        Binding b;
        for (size_t i = 0; i < state.clip->channels.size(); ++i) {
            const AnimationClip::Channel& ch = state.clip->channels[i];
            // Only the root node's translation is set aside; its rotation and scale bind like
            // other channels. The -1 makes SamplePose pass over it, even when applyRootMotion is
            // off.
            if (!_controller->rootNode.empty() && ch.target == _controller->rootNode &&
                ch.path == AnimationClip::Path::Translation) {
                b.rootChannel = int(i);
                b.targets.push_back(-1);
                continue;
            }
            auto found = byName.find(ch.target);
            if (found == byName.end()) {
                // An absent node still takes a slot, because targets is indexed by channel number.
                b.targets.push_back(-1);
                continue;
            }
            // One target per transform across all states, so that two states' poses can be blended
            // index by index. If state 0 gave a node index 1, emplace finds that entry and state 1
            // uses index 1 too.
            auto [it, added] = index.emplace(found->second, int(_targets.size()));
            if (added) {
                Transform& t = *found->second;
                _targets.push_back(
                    {Ref<Transform>(&t), t.localPosition, t.localScale, t.localRotation});
            }
            b.targets.push_back(it->second);
        }
        b.keyHints.assign(b.targets.size(), 0);
        _bindings.push_back(std::move(b));
    }
    // Per state, whether a transition that may leave it waits for an exit time: those
    // depend on the clock, not only on the parameters.
    _timedExits.assign(_controller->states.size(), 0);
    for (const C::Transition& t : _controller->transitions)
        if (t.exitTime) {
            // An any-state entry may leave whichever state is current, so its exit time makes
            // every state depend on the clock.
            if (t.from < 0)
                _timedExits.assign(_timedExits.size(), 1);
            else
                _timedExits[size_t(t.from)] = 1;
        }
    _pose.assign(_targets.size(), Pose{});
    _blendPose.assign(_targets.size(), Pose{});
    _touched.assign(_targets.size(), 0);
    _posedState = -1;
}

// The trigger stays pending until a transition that tests it starts, or ResetTrigger clears it.
// Setting it twice before then counts once.
void Animator::SetTrigger(const std::string& name) {
    if (!_controller) return;
    int i = _controller->FindParameter(name);
    if (i >= 0 && _controller->parameters[size_t(i)].type == C::ParameterType::Trigger)
        _values[size_t(i)] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    if (!_controller) return;
    int i = _controller->FindParameter(name);
    if (i >= 0 && _controller->parameters[size_t(i)].type == C::ParameterType::Trigger)
        _values[size_t(i)] = 0;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (!_controller) return;
    int i = _controller->FindParameter(name);
    if (i >= 0 && _controller->parameters[size_t(i)].type == C::ParameterType::Bool)
        _values[size_t(i)] = value ? 1 : 0;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (!_controller) return;
    int i = _controller->FindParameter(name);
    if (i >= 0 && _controller->parameters[size_t(i)].type == C::ParameterType::Int)
        _values[size_t(i)] = value;
}

bool Animator::GetBool(const std::string& name) const {
    if (!_controller) return false;
    int i = _controller->FindParameter(name);
    return i >= 0 && _controller->parameters[size_t(i)].type != C::ParameterType::Int &&
           _values[size_t(i)] != 0;
}

int Animator::GetInteger(const std::string& name) const {
    if (!_controller) return 0;
    int i = _controller->FindParameter(name);
    return i >= 0 && _controller->parameters[size_t(i)].type == C::ParameterType::Int
               ? _values[size_t(i)]
               : 0;
}

// Enter is called with no blend time, so this also ends a blend under way, even when the current
// state keeps its time.
void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    if (!_controller || (layer != 0 && layer != -1) || std::isnan(normalizedTime)) return;
    int s = _controller->FindState(state);
    if (s < 0) return;
    // The result is in seconds and is not wrapped: 1.5 on a 2 second clip gives 3, which a looping
    // state shows as 1 second into its second pass.
    float time =
        normalizedTime < 0.0f ? (s == _state ? _time : 0.0f) : normalizedTime * Duration(s);
    Enter(s, 0.0f, time);
}

// The empty name is static because a reference to it is returned.
const std::string& Animator::currentStateName() const {
    static const std::string none;
    return _controller && _state >= 0 ? _controller->states[size_t(_state)].name : none;
}

float Animator::Duration(int state) const {
    return _controller->states[size_t(state)].clip->duration;
}

// A looping state counts its passes, so 2.5 is halfway through the third. A clip of no length
// counts as finished, which lets exit times up to 1 pass.
float Animator::normalizedTime() const {
    if (!_controller || _state < 0) return 0.0f;
    float d = Duration(_state);
    if (d <= 0.0f) return 1.0f;
    float n = _time / d;
    return _controller->states[size_t(_state)].loop ? n : std::min(n, 1.0f);
}

// Only one outgoing state is kept. A transition that starts during a blend makes the current state
// the outgoing one and drops the older one at once.
void Animator::Enter(int state, float duration, float time) {
    if (duration > 0.0f && _state >= 0) {
        _previous = _state;
        _previousTime = _time;
        _blend = 0.0f;
        _blendDuration = duration;
    } else {
        _previous = -1;
    }
    _state = state;
    _time = std::max(0.0f, time);
}

bool Animator::Holds(const C::Transition& t) const {
    if (t.from < 0) {
        if (t.to == _state && !t.canTransitionToSelf) return false;
    } else if (t.from != _state) {
        return false;
    }
    // For an any-state entry this is the time of whichever state is current. Looping time keeps
    // growing, so an exit time of 0.9 stays met in later passes.
    if (t.exitTime && normalizedTime() < *t.exitTime) return false;
    for (const C::Condition& c : t.conditions) {
        int v = _values[size_t(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case C::ConditionMode::If:
                ok = v != 0;
                break;
            case C::ConditionMode::IfNot:
                ok = v == 0;
                break;
            case C::ConditionMode::Equals:
                ok = v == c.value;
                break;
            case C::ConditionMode::NotEqual:
                ok = v != c.value;
                break;
            case C::ConditionMode::Greater:
                ok = v > c.value;
                break;
            case C::ConditionMode::Less:
                ok = v < c.value;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Starts at most one transition per call, the first in list order that holds, and uses up only the
// triggers that one tests.
void Animator::CheckTransitions() {
    // Nothing a transition reads has changed since none held: no need to look again.
    if (_settledState == _state && _settledValues == _values) return;
    for (const C::Transition& t : _controller->transitions) {
        if (!Holds(t)) continue;
        for (const C::Condition& c : t.conditions)
            if (_controller->parameters[size_t(c.parameter)].type == C::ParameterType::Trigger)
                _values[size_t(c.parameter)] = 0;  // a trigger is used up by what it starts
        Enter(t.to, t.duration, 0.0f);
        return;
    }
    // Here time alone can make a transition hold, so the look must be repeated each frame.
    if (_timedExits[size_t(_state)]) return;
    _settledState = _state;
    _settledValues = _values;
}

void Animator::FireEvents(int state, float from, float to) {
    const C::State& s = _controller->states[size_t(state)];
    const AnimationClip& clip = *s.clip;
    float d = clip.duration;
    if (clip.events.empty() || to <= from) return;
    // A receiver may destroy this animator; the reference then turns false and the loops stop
    // before touching members again.
    Ref<Animator> self(this);
    auto fire = [&](const AnimationEvent& e) {
        // By index: a receiver may add components to the object.
        const auto& components = gameObject().components();
        for (size_t i = 0; i < components.size(); ++i)
            if (auto* r = dynamic_cast<AnimationEventReceiver*>(components[i].get()))
                r->OnAnimationEvent(e);
        return bool(self);
    };
    if (!s.loop || d <= 0.0f) {
        for (const AnimationEvent& e : clip.events)
            if (e.time >= from && (e.time < to || (e.time >= d && to >= d && from < d)))
                if (!fire(e)) return;
        return;
    }
    // With a 2 second clip, going from 1.9 to 4.1 covers passes 0 to 2, and an event at 0.5 is
    // tried at 0.5, 2.5 and 4.5, of which only 2.5 fires. The cap counts from the first pass:
    // starting in pass 3, the last one is 18.
    int first = int(std::floor(from / d));
    int last = std::min(int(std::floor(to / d)), first + kMaxPassesPerFrame - 1);
    for (int pass = first; pass <= last; ++pass)
        for (const AnimationEvent& e : clip.events) {
            float at = float(pass) * d + e.time;
            if (at >= from && at < to && !fire(e)) return;
        }
}

void Animator::MoveRoot(int state, float from, float to) {
    const Binding& b = _bindings[size_t(state)];
    if (b.rootChannel < 0) return;
    const C::State& s = _controller->states[size_t(state)];
    const AnimationClip::Channel& ch = s.clip->channels[size_t(b.rootChannel)];
    float d = s.clip->duration;
    glm::vec3 delta;
    if (s.loop && d > 0.0f) {
        // Each wrap adds the clip's whole travel. For a root moving 1 unit a second over 2
        // seconds, 1.5 to 2.5 gives 0.5 - 1.5 + 2 = 1, where the samples alone would give a step
        // back of 1.
        float passes = std::floor(to / d) - std::floor(from / d);
        glm::vec3 whole = glm::vec3(AnimationClip::Sample(ch, d) - AnimationClip::Sample(ch, 0.0f));
        delta = glm::vec3(AnimationClip::Sample(ch, std::fmod(to, d)) -
                          AnimationClip::Sample(ch, std::fmod(from, d))) +
                passes * whole;
    } else {
        delta = glm::vec3(AnimationClip::Sample(ch, std::min(to, d)) -
                          AnimationClip::Sample(ch, std::min(from, d)));
    }
    Transform& t = transform();
    // The clip's movement is in the object's own space, so it is scaled and then turned into the
    // parent's space, where localPosition lives.
    t.localPosition += t.localRotation * (delta * t.localScale);
}

// A looping time equal to the duration wraps to 0. A clip of no length is read at 0, since fmod by
// 0 gives NaN.
float Animator::ClipTime(int state, float time) const {
    const C::State& s = _controller->states[size_t(state)];
    const float d = s.clip->duration;
    return d <= 0.0f ? 0.0f : s.loop ? std::fmod(time, d) : std::min(time, d);
}

void Animator::SamplePose(int state, float local, std::vector<Pose>& out, ClipSamples* shared) {
    const C::State& s = _controller->states[size_t(state)];
    const AnimationClip& clip = *s.clip;
    // Starting from rest gives a node without a channel in this clip its rest value, not one left
    // over from another state.
    for (size_t i = 0; i < _targets.size(); ++i)
        out[i] = {_targets[i].restPosition, _targets[i].restScale, _targets[i].restRotation};
    Binding& b = _bindings[size_t(state)];
    // The reference points into storage that a later At may move, so it must not be kept beyond
    // this call.
    const std::vector<glm::vec4>* values =
        shared ? &shared->At(s.file, clip, local, b.keyHints) : nullptr;
    for (size_t i = 0; i < clip.channels.size(); ++i) {
        int target = b.targets[i];
        if (target < 0) continue;
        const AnimationClip::Channel& ch = clip.channels[i];
        glm::vec4 v = values ? (*values)[i] : AnimationClip::Sample(ch, local, b.keyHints[i]);
        Pose& p = out[size_t(target)];
        // The mark outlasts the state: a node once animated is written every frame, and so returns
        // to rest in states that leave it alone. Nodes not yet animated keep their own transforms.
        _touched[size_t(target)] = 1;
        switch (ch.path) {
            case AnimationClip::Path::Translation:
                p.position = glm::vec3(v);
                break;
            case AnimationClip::Path::Rotation:
                p.rotation = Quat(v);
                break;
            case AnimationClip::Path::Scale:
                p.scale = glm::vec3(v);
                break;
        }
    }
}

// The negated test turns away NaN as well as negative steps. A dt of 0 goes on, so transitions are
// still checked.
void Animator::Advance(float dt, ClipSamples* shared) {
    if (!_controller || _state < 0 || !(dt >= 0.0f)) return;
    float step = dt * _speed;
    // Comes before the clock moves, so a parameter set in Update acts this frame and a new state
    // already gets this frame's step.
    CheckTransitions();
    // Kept aside because the span from `from` to _time belongs to this state, whatever a receiver
    // switches to.
    int state = _state;
    float from = _time;
    _time += step * _controller->states[size_t(state)].speed;
    if (!_controller->states[size_t(state)].loop) _time = std::min(_time, Duration(state));
    if (applyRootMotion) MoveRoot(state, from, _time);
    Ref<Animator> self(this);
    FireEvents(state, from, _time);
    if (!self || !_controller || _state < 0) return;  // an event may end or change it

    if (_previous >= 0) {
        // The outgoing state moves on at its own speed, but it fires no events and moves no root.
        // The blend itself runs on step alone, so state speeds do not change its length.
        _previousTime += step * _controller->states[size_t(_previous)].speed;
        _blend += step;
        if (_blend >= _blendDuration) _previous = -1;
    }
    // A clip held at its end, or stopped, gives the pose it gave last frame.
    const float local = ClipTime(_state, _time);
    if (_previous >= 0 || _posedState != _state || _posedAt != local) {
        SamplePose(_state, local, _pose, shared);
        _posedState = _state;
        _posedAt = local;
    }
    if (_previous >= 0) {
        _posedState = -1;  // the blend below changes the pose
        SamplePose(_previous, ClipTime(_previous, _previousTime), _blendPose, shared);
        // The weight of the new state: a 0.2 second blend with steps of 0.05 starts at 0.25. It
        // stays below 1 because a finished blend has dropped _previous, and Enter sets _previous
        // only with a duration above 0.
        float w = _blend / _blendDuration;
        for (size_t i = 0; i < _pose.size(); ++i) {
            Pose& p = _pose[i];
            const Pose& q = _blendPose[i];
            p.position = glm::mix(q.position, p.position, w);
            p.scale = glm::mix(q.scale, p.scale, w);
            p.rotation = glm::slerp(q.rotation, p.rotation, w);
        }
    }
    // Written even when the pose was not sampled again, so changes made to these nodes since the
    // last step are overwritten. A target whose transform is gone is skipped.
    for (size_t i = 0; i < _targets.size(); ++i) {
        if (!_touched[i]) continue;
        Transform* t = _targets[i].transform.get();
        if (!t) continue;
        t->localPosition = _pose[i].position;
        t->localRotation = _pose[i].rotation;
        t->localScale = _pose[i].scale;
    }
}

}  // namespace engine
