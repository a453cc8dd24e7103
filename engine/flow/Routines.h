#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/flow/Routine.h"

namespace engine {

// Names a started sequence; empty when default-made.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// The scene's timed sequences and named delayed calls. Both resume in step 7, after the
// frame's Updates and value animations, in the order they were started. A sequence or call
// started while the step runs waits for the next frame's step. Everything owned by a
// behaviour ends silently once the behaviour's object is destroyed. An exception escaping a
// sequence or call ends it and is reported; the frame goes on.
class Routines : public SceneSystem {
  public:
    explicit Routines(Scene& scene) : SceneSystem(scene) {}
    ~Routines() override;

    // The system of the owner's scene.
    static Routines& Of(const Behaviour& owner);

    // Runs routine on owner at once, up to its first wait. Throws std::logic_error when the
    // routine was already started (a finished sequence cannot be restarted) or is empty.
    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Behaviour& owner);
    bool IsRunning(RoutineHandle handle) const;

    // Calls fn on owner after delay seconds, under a name that CancelInvoke can cancel.
    void Invoke(Behaviour& owner, std::string name, float delay, std::function<void()> fn);
    // Cancels every pending call of that name on owner.
    void CancelInvoke(const Behaviour& owner, const std::string& name);
    bool IsInvoking(const Behaviour& owner, const std::string& name) const;

    size_t pendingCount() const { return _tasks.size(); }

    void SequenceStep() override;

  private:
    struct Task {
        uint64_t id = 0;
        Ref<Behaviour> owner;
        ObjectId ownerId;
        Routine routine;             // sequences
        std::string name;            // delayed calls
        std::function<void()> call;  // delayed calls
        double waitStart = 0.0;
        double waitSeconds = 0.0;
        long long waitFrame = 0;  // frame in which a frame wait began
        Routine::WaitKind wait = Routine::WaitKind::None;
        bool cancelled = false;
    };
    Task NewTask(Behaviour& owner);
    // Resumes the task's routine; returns false when it finished (or failed).
    bool Resume(Task& task);
    bool Due(const Task& task) const;
    // Calls f on every task that can still be stopped: pending, being walked, or running
    // its first step inside Start.
    template <class Self, class F>
    static void ForEachTask(Self& self, F&& f);

    std::vector<Task> _tasks, _walk;
    std::vector<Task*> _starting;  // innermost last; Start may nest
    uint64_t _nextId = 1;
};

}  // namespace engine
