#include "game/core/AnimationManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/services/EventTrace.h"

namespace game {

void AnimationManager::Awake() {
    RootManager::Of(*this).animManager = this;
}

void AnimationManager::Start() {
    LoadManagers();
}

bool AnimationManager::Holds(const std::optional<int>& tag, uint64_t serial) const {
    auto it = activeCoroutines.find(tag);
    return it != activeCoroutines.end() && it->second.serial == serial;
}

engine::Routine AnimationManager::_CallAfter(std::function<void()> callThis, float delayTime,
                                             std::optional<int> tag, uint64_t serial) {
    if (delayTime > 0.0f) co_await engine::WaitSeconds{delayTime};
    if (!tag || Holds(tag, serial)) {
        // Forget the entry first: the action may make a new call under the same tag, and
        // that one must stay pending.
        if (tag) activeCoroutines.erase(tag);
        engine::EventTrace::Emit("deferred", {{"delay", delayTime}});
        if (callThis) callThis();
    }
}

void AnimationManager::CallAfter(std::function<void()> callThis, float delayTime,
                                 std::optional<int> tag) {
    auto& routines = engine::Routines::Of(*this);
    if (!tag) {
        routines.Start(*this, _CallAfter(std::move(callThis), delayTime, tag, 0));
        return;
    }
    StopCall(*tag);
    uint64_t serial = ++_nextSerial;
    // Recorded before starting, so that a call with no delay finds itself pending and runs.
    activeCoroutines[tag] = PendingCall{{}, serial};
    engine::RoutineHandle handle =
        routines.Start(*this, _CallAfter(std::move(callThis), delayTime, tag, serial));
    if (Holds(tag, serial)) activeCoroutines[tag].sequence = handle;
}

void AnimationManager::StopCall(int tag) {
    auto it = activeCoroutines.find(tag);
    if (it == activeCoroutines.end()) return;
    if (it->second.sequence) engine::Routines::Of(*this).Stop(it->second.sequence);
    activeCoroutines.erase(it);
}

RAILLEAP_COMPONENT(AnimationManager);

}  // namespace game
