#pragma once

#include "engine/platform/DeviceInput.h"

namespace engine {

class Input;

// What the window's events asked for since the last Pump.
struct WindowEvents {
    bool quit = false;           // the window was closed
    bool toggleOverlay = false;  // F3
    bool reload = false;         // F5: read changed resources again
    bool exposed = false;        // the window was shown again and its picture must be redrawn
};

// SDL's event queue, read once a frame: the pointer and key events go through `device()`
// into a scene's Input, the window's own requests come back as WindowEvents. Starts SDL's
// event system only, so a host without a window reads input the same way.
class EventPump {
  public:
    EventPump();
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // Takes every queued event.
    WindowEvents Pump(Input& input);
    DeviceInput& device() { return _device; }

  private:
    DeviceInput _device;
    bool _started = false;
};

}  // namespace engine
