#pragma once

#include <glm/vec2.hpp>

union SDL_Event;

namespace engine {

class Input;

// Turns SDL's device events into a scene's `Input`: one pointer holds the screen at a time
// (the left mouse button, one finger, or the Space key, which holds the picture's centre),
// and positions are mapped from the window into a picture of `pictureSize` pixels (origin
// bottom left) shown fitted and centred in it. Needs no window: the sizes are told, and a
// resize event updates the window's.
class DeviceInput {
  public:
    // The picture the pointer is mapped into, in pixels.
    void SetPictureSize(glm::ivec2 size) { _pictureSize = size; }
    // The window's size in its own coordinates (SDL's mouse coordinates, not drawable pixels).
    void SetWindowSize(glm::ivec2 size) { _windowSize = size; }
    glm::ivec2 windowSize() const { return _windowSize; }

    // Feeds what one event means for the pointer and the keys into `input`; events of no
    // meaning to it change nothing.
    void Handle(const SDL_Event& e, Input& input);
    // A window position (pixels from the top left) in the picture's pixels.
    glm::vec2 ToPicture(glm::vec2 window) const;

  private:
    bool holding() const { return _mouseDown || _fingerId >= 0 || _spaceDown; }
    void HandleFinger(const SDL_Event& e, Input& input);

    glm::ivec2 _pictureSize{720, 1280};
    glm::ivec2 _windowSize{720, 1280};
    bool _mouseDown = false;
    long long _fingerId = -1;
    bool _spaceDown = false;
};

}  // namespace engine
