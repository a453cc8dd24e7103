#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "engine/flow/Routine.h"
#include "engine/flow/Routines.h"
#include "game/core/DuoBehaviour.h"

namespace game {

// The manager of deferred calls: an action run once after a delay in seconds of frame time.
// A call may carry a tag; a newer call with the same tag replaces a pending one, and
// StopCall cancels by tag. Calls run as timed sequences on this manager's object, in step 7
// of the frame (after the Updates), and end with it.
class AnimationManager : public DuoBehaviour {
  public:
    struct PendingCall {
        engine::RoutineHandle sequence;
        uint64_t serial = 0;  // tells this call apart from a newer one under the same tag
    };
    // The pending tagged calls. Untagged calls are known only to the engine's sequences.
    std::map<std::optional<int>, PendingCall> activeCoroutines;

    // With a delay of 0 or less the action runs before CallAfter returns; otherwise in the
    // first frame whose time since the call reaches the delay. An empty action does nothing.
    void CallAfter(std::function<void()> callThis, float delayTime,
                   std::optional<int> tag = std::nullopt);
    // Cancels the pending call with this tag; nothing when there is none.
    void StopCall(int tag);

    void Awake() override;
    void Start() override;

  private:
    // The sequence CallAfter starts, not yet started.
    engine::Routine _CallAfter(std::function<void()> callThis, float delayTime,
                               std::optional<int> tag, uint64_t serial);
    bool Holds(const std::optional<int>& tag, uint64_t serial) const;

    uint64_t _nextSerial = 0;
};

}  // namespace game
