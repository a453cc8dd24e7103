#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace engine {

class ClipSamples;
class Transform;

// Plays a controller's clips on the named nodes under this object. Sampled once a frame
// after every Update and before LateUpdate, with the scene's frame time times speed. On a
// transition the previous state goes on playing and is blended out over the transition's
// duration. With applyRootMotion, the controller's root node's translation moves this
// object instead (turned by its rotation), so a clip can carry a character along.
class Animator : public Behaviour {
  public:
    std::string controllerPath;  // resource path of the ".controller"
    bool applyRootMotion = false;

    float speed() const { return _speed; }
    void SetSpeed(float speed);  // not below 0

    // Parameter setters and getters; an unknown name, or one of another type, is ignored
    // (getters give false or 0).
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetInteger(const std::string& name, int value);
    bool GetBool(const std::string& name) const;  // a trigger's: whether it is pending
    int GetInteger(const std::string& name) const;

    // Jumps to a state at once (no blend) at normalizedTime (0 start, 1 end; -1 keeps the
    // current time when it is the current state, else starts it). There is one layer, 0;
    // -1 means it too. An unknown state or another layer is ignored.
    void Play(const std::string& state, int layer = -1, float normalizedTime = -1.0f);

    const AnimatorController* controller() const { return _controller.get(); }
    void SetController(std::shared_ptr<const AnimatorController> controller);
    // "" when there is no controller.
    const std::string& currentStateName() const;
    float normalizedTime() const;  // of the current state; past 1 only for looping states
    bool isInTransition() const { return _previous >= 0; }

    // Moves the state machine and the pose on by dt seconds of scene time. The animation
    // system calls it, with the step's shared samples; tests may too, with or without.
    void Advance(float dt, ClipSamples* shared = nullptr);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(SchemaBuilder<Animator>& s);

  private:
    struct Target {
        Ref<Transform> transform;
        glm::vec3 restPosition{0.0f}, restScale{1.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct Pose {
        glm::vec3 position{0.0f}, scale{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // Per state, the target index of each of its clip's channels (-1 unbound or root).
    struct Binding {
        std::vector<int> targets;
        int rootChannel = -1;
        std::vector<size_t> keyHints;  // per channel, for AnimationClip::Sample
    };

    void Bind();
    void CheckTransitions();
    bool Holds(const AnimatorController::Transition& t) const;
    void Enter(int state, float duration, float time);
    // Seconds into a state's clip at `time` into the state: wrapped or held at its end.
    float ClipTime(int state, float time) const;
    void SamplePose(int state, float local, std::vector<Pose>& out, ClipSamples* shared);
    void FireEvents(int state, float from, float to);
    void MoveRoot(int state, float from, float to);
    float Duration(int state) const;

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<int> _values;  // per parameter
    std::vector<Target> _targets;
    std::vector<Binding> _bindings;  // per state
    std::vector<Pose> _pose, _blendPose;
    // The state and clip time _pose was sampled at, unblended; -1 for none.
    int _posedState = -1;
    float _posedAt = 0.0f;
    std::vector<char> _touched;     // per target: some state animates it
    std::vector<char> _timedExits;  // per state
    // The state and parameters for which no transition held at the last look.
    int _settledState = -1;
    std::vector<int> _settledValues;
    float _speed = 1.0f;
    int _state = -1;
    float _time = 0.0f;  // seconds into the current state's clip, unwrapped
    int _previous = -1;
    float _previousTime = 0.0f;
    float _blend = 0.0f, _blendDuration = 0.0f;
    bool _registered = false;
};

}  // namespace engine
