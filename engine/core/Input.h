#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A scene's input, owned by the scene. The host feeds events between frames (window
// events, or a script in headless mode); the scene latches them at step 2 of its frame, and
// game code reads this frame's input through its scene: `scene.input().held()`.
class Input {
  public:
    // Read side.
    bool held() const { return _held; }  // any touch or the primary button down
    bool pointerWentDown() const { return _wentDown; }
    bool pointerWentUp() const { return _wentUp; }
    glm::vec2 pointerPosition() const { return _pointer; }  // pixels, origin bottom left
    bool GetKeyDown(std::string_view key) const;            // key names as "G", "Escape"
    // A press, a hold, a release or a key this frame.
    bool any() const { return _held || _wentDown || _wentUp || !_keys.empty(); }

    // Host side.
    void FeedPointerDown(glm::vec2 pixels);
    void FeedPointerUp(glm::vec2 pixels);
    void FeedPointerMove(glm::vec2 pixels);
    void FeedKeyDown(std::string key);

    // Scene side: latch the fed events as this frame's input, then forget them.
    void BeginFrame();

  private:
    bool _held = false, _wentDown = false, _wentUp = false;
    glm::vec2 _pointer{0.0f};
    // Pending events since the last frame.
    bool _pendingDown = false, _pendingUp = false, _pendingHeld = false;
    std::vector<std::string> _pendingKeys, _keys;
};

}  // namespace engine
