#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

// A state machine over clips, read from a ".controller" resource (JSON; the format is in
// docs/resources.md). Shared by every animator that names it; each animator keeps its own
// parameter values and state.
struct AnimatorController {
    enum class ParameterType { Trigger, Bool, Int };
    enum class ConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Trigger;
        int defaultValue = 0;  // a boolean's as 0 or 1
    };
    struct State {
        std::string name;
        std::shared_ptr<const ClipFile> file;  // keeps the clip alive
        const AnimationClip* clip = nullptr;
        float speed = 1.0f;
        bool loop = true;
    };
    struct Condition {
        int parameter = 0;  // index in parameters
        ConditionMode mode = ConditionMode::If;
        int value = 0;
    };
    struct Transition {
        int from = -1;  // state index; -1 for the any-state entry
        int to = 0;
        float duration = 0.0f;              // blend time, seconds
        std::optional<float> exitTime;      // normalized time of `from` it waits for
        bool canTransitionToSelf = true;    // any-state entries only
        std::vector<Condition> conditions;  // all must hold
    };

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;  // any-state entries first, then in file order
    int defaultState = 0;
    std::string rootNode;  // the node whose translation moves the animated object itself

    int FindParameter(const std::string& parameter) const;  // -1 when absent
    int FindState(const std::string& state) const;          // -1 when absent

    // Reads resource path (without its ".controller") and the clips it names. Throws
    // LoadError naming the file and the fault. A loaded controller is kept for the run and
    // read again only when its file changes.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
    // The same from text, for tests and tools; file names the text in errors.
    static std::shared_ptr<const AnimatorController> Parse(const std::string& text,
                                                           const std::string& file);
};

}  // namespace engine
