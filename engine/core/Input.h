#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// This frame's input, read by game code. The host feeds events between frames (window
// events, or a script in headless mode); the scene latches them at step 2 of the frame.
class Input {
  public:
    // Read side.
    static bool held() { return _held; }  // any touch or the primary button down
    static bool pointerWentDown() { return _wentDown; }
    static bool pointerWentUp() { return _wentUp; }
    static glm::vec2 pointerPosition() { return _pointer; }  // pixels, origin bottom left
    static bool GetKeyDown(std::string_view key);            // key names as "G", "Escape"

    // Host side.
    static void FeedPointerDown(glm::vec2 pixels);
    static void FeedPointerUp(glm::vec2 pixels);
    static void FeedPointerMove(glm::vec2 pixels);
    static void FeedKeyDown(std::string key);

    // Scene side: latch the fed events as this frame's input, then forget them.
    static void BeginFrame();
    static void Reset();

  private:
    static inline bool _held = false, _wentDown = false, _wentUp = false;
    static inline glm::vec2 _pointer{0.0f};
    // Pending events since the last frame.
    static inline bool _pendingDown = false, _pendingUp = false, _pendingHeld = false;
    static inline std::vector<std::string> _pendingKeys, _keys;
};

}  // namespace engine
