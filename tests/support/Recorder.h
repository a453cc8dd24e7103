/*
 * Turns engine callbacks and system steps into one ordered list of strings, so a test can compare
 * the order in which things ran. Recorder and StepRecorder both append to the vector behind
 * Calls(), which puts behaviour callbacks and system steps in a single sequence.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneSystem.h"

namespace testing_support {

// A shared log of callbacks, written as "<name>.<callback>".
inline std::vector<std::string>& Calls() {
    // Built on first use and kept until the process ends, so entries of an earlier test stay until
    // something clears them.
    static std::vector<std::string> calls;
    return calls;
}

// Records every callback it receives under its object's name.
class Recorder : public engine::Behaviour {
  public:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

  private:
    // An object named "A" that wakes is logged as "A.Awake".
    void Log(const char* what) { Calls().push_back(name() + "." + what); }
};

// Records the frame steps that systems see.
class StepRecorder : public engine::SceneSystem {
  public:
    using SceneSystem::SceneSystem;
    void FixedStep(float) override { Calls().push_back("system.FixedStep"); }
    void AnimationStep() override { Calls().push_back("system.AnimationStep"); }
    void SequenceStep() override { Calls().push_back("system.SequenceStep"); }
    void CameraStep() override { Calls().push_back("system.CameraStep"); }
    void EndOfFrame() override { Calls().push_back("system.EndOfFrame"); }
};

}  // namespace testing_support
