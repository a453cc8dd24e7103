#pragma once

#include <functional>

namespace engine {

// The one haptic pulse the game uses: a short light impact. The host installs the device
// backend (none headless); every pulse is counted and written to the event trace as
// "haptic", so tests and scenarios see it with no vibrator.
class Haptics {
  public:
    using Backend = std::function<void()>;
    static void SetBackend(Backend backend);

    static void LightImpact();
    static int pulseCount();
    static void ResetCount();
};

}  // namespace engine
