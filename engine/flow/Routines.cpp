/*
 * Drives a scene's coroutines and delayed calls from one task list. Start runs a routine to its
 * first wait and Invoke only queues; SequenceStep then resumes or calls whatever Due accepts and
 * drops what has ended. Cancelling just sets a flag, so it can happen from inside a running task
 * without disturbing the walk, and the entry is removed by a later step.
 */
#include "engine/flow/Routines.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

void Report(const char* what, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + ": " + Log::Describe(e));
    } catch (...) {
        Log::Error(std::string(what) + ": unknown error");
    }
}

}  // namespace

Routines::~Routines() = default;

Routines& Routines::Of(const Behaviour& owner) {
    Scene* scene = owner.gameObject().scene();
    if (!scene) throw std::logic_error("timed sequences need a behaviour in a scene");
    return scene->System<Routines>();
}

Routines::Task Routines::NewTask(Behaviour& owner) {
    Task t;
    // Ids begin at 1, so the 0 of a default handle matches no task.
    t.id = _nextId++;
    t.owner = Ref<Behaviour>(&owner);
    t.ownerId = owner.id();
    return t;
}

bool Routines::Resume(Task& task) {
    auto& promise = task.routine._state->handle.promise();
    // Cleared so that an old wait is not read again; the awaiter fills it in while the routine
    // suspends.
    promise.wait = Routine::WaitKind::None;
    task.routine._state->handle.resume();
    // Checked before done(), because a routine that threw has also reached its final suspend and
    // would end unreported.
    if (promise.error) {
        Report("a timed sequence stopped", promise.error);
        promise.error = nullptr;
        return false;
    }
    if (task.routine._state->handle.done()) return false;
    task.wait = promise.wait;
    task.waitSeconds = promise.seconds;
    task.waitStart = scene().clock().time;
    task.waitFrame = scene().clock().frameCount;
    return true;
}

bool Routines::Due(const Task& task) const {
    switch (task.wait) {
        case Routine::WaitKind::Seconds:
            return Time::Reached(scene().clock().time - task.waitStart, task.waitSeconds);
        case Routine::WaitKind::Frame:
            // Strictly greater: a frame wait begun during frame 7's Update is still walked in
            // frame 7's step and must hold until frame 8.
            return scene().clock().frameCount > task.waitFrame;
        case Routine::WaitKind::None:
            return true;
    }
    return true;
}

RoutineHandle Routines::Start(Behaviour& owner, Routine routine) {
    if (!routine.IsValid()) throw std::logic_error("cannot start an empty timed sequence");
    if (routine.started())
        throw std::logic_error("a timed sequence cannot be restarted once it has run");
    // Set before the first resume, so a copy of the handle started from inside the routine is
    // rejected too.
    routine._state->started = true;
    Task task = NewTask(owner);
    task.routine = std::move(routine);
    RoutineHandle handle{task.id};
    // The task is still a local here; listing its address lets Stop, StopAll and IsRunning find it
    // during its first step.
    _starting.push_back(&task);
    bool waits = Resume(task);
    _starting.pop_back();
    if (waits && !task.cancelled) _tasks.push_back(std::move(task));
    return handle;
}

template <class Self, class F>
void Routines::ForEachTask(Self& self, F&& f) {
    for (auto* list : {&self._tasks, &self._walk})
        for (auto& t : *list)
            f(t);
    for (auto* t : self._starting)
        f(*t);
}

void Routines::Stop(RoutineHandle handle) {
    ForEachTask(*this, [&](Task& t) {
        if (t.id == handle.id) t.cancelled = true;
    });
}

void Routines::StopAll(const Behaviour& owner) {
    ForEachTask(*this, [&](Task& t) {
        // Delayed calls hold no routine, so they survive StopAll and need CancelInvoke.
        if (t.ownerId == owner.id() && t.routine.IsValid()) t.cancelled = true;
    });
}

bool Routines::IsRunning(RoutineHandle handle) const {
    bool running = false;
    ForEachTask(*this, [&](const Task& t) {
        running = running || (t.id == handle.id && !t.cancelled && t.owner);
    });
    return running;
}

void Routines::Invoke(Behaviour& owner, std::string name, float delay, std::function<void()> fn) {
    Task task = NewTask(owner);
    task.name = std::move(name);
    task.call = std::move(fn);
    task.wait = Routine::WaitKind::Seconds;
    task.waitSeconds = delay;
    // A delay of 0 is due at the next step: the same frame when invoked from Update, the next
    // frame when invoked during the step.
    task.waitStart = scene().clock().time;
    _tasks.push_back(std::move(task));
}

void Routines::CancelInvoke(const Behaviour& owner, const std::string& name) {
    for (auto* list : {&_tasks, &_walk})
        for (Task& t : *list)
            if (t.ownerId == owner.id() && t.call && t.name == name) t.cancelled = true;
}

bool Routines::IsInvoking(const Behaviour& owner, const std::string& name) const {
    for (auto* list : {&_tasks, &_walk})
        for (const Task& t : *list)
            if (t.ownerId == owner.id() && t.call && t.name == name && !t.cancelled && t.owner)
                return true;
    return false;
}

void Routines::SequenceStep() {
    // Walk what was pending when the step began; anything started meanwhile lands in _tasks
    // and is appended after the survivors, keeping the start order.
    _walk.swap(_tasks);
    size_t keep = 0;
    for (size_t i = 0; i < _walk.size(); ++i) {
        // This reference stays valid while user code runs, because Start and Invoke push to _tasks
        // and leave _walk alone.
        Task& t = _walk[i];
        bool alive = !t.cancelled && static_cast<bool>(t.owner);
        if (alive && Due(t)) {
            if (t.call) {
                // Moved out and marked before running, so IsInvoking reads false inside the call,
                // and the call may Invoke its own name again as a new task.
                std::function<void()> call = std::move(t.call);
                t.cancelled = true;
                try {
                    call();
                } catch (...) {
                    Report("a delayed call stopped", std::current_exception());
                }
                alive = false;
            } else {
                // The routine may have stopped itself while running, so the flag is read after
                // Resume.
                alive = Resume(t) && !t.cancelled;
            }
        }
        if (!alive) t.cancelled = true;  // reads as ended to the rest of this walk
        if (alive) {
            // Survivors slide down over ended tasks in order: if only index 1 of 0 to 3 ended, 2
            // moves to 1 and 3 to 2, and the erase trims the last slot.
            if (keep != i) _walk[keep] = std::move(_walk[i]);
            ++keep;
        }
    }
    _walk.erase(_walk.begin() + static_cast<std::ptrdiff_t>(keep), _walk.end());
    for (Task& t : _tasks)
        _walk.push_back(std::move(t));
    _tasks.clear();
    // Hands the merged list back and leaves _walk empty, which the swap at the start of the next
    // step depends on.
    _tasks.swap(_walk);
}

}  // namespace engine
