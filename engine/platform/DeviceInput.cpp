#include "engine/platform/DeviceInput.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Input.h"

namespace engine {

glm::vec2 DeviceInput::ToPicture(glm::vec2 windowPos) const {
    const glm::vec2 window(std::max(_windowSize.x, 1), std::max(_windowSize.y, 1));
    // The picture is shown fitted and centred; see SceneRenderer::Present.
    const glm::vec2 picture(_pictureSize);
    const float scale = std::min(window.x / picture.x, window.y / picture.y);
    const glm::vec2 offset = (window - picture * scale) * 0.5f;
    const glm::vec2 p = (windowPos - offset) / scale;
    return {p.x, picture.y - p.y};
}

void DeviceInput::Handle(const SDL_Event& e, Input& input) {
    const glm::vec2 centre = glm::vec2(_pictureSize) * 0.5f;
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                _windowSize = {e.window.data1, e.window.data2};
            // A hold ends when the window loses the pointer for good.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && holding()) {
                _mouseDown = false;
                _fingerId = -1;
                _spaceDown = false;
                input.FeedPointerUp(input.pointerPosition());
            }
            break;
        // A touch also arrives as a mouse event from SDL_TOUCH_MOUSEID; the finger's own
        // events speak for it.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                !holding()) {
                _mouseDown = true;
                input.FeedPointerDown(ToPicture({float(e.button.x), float(e.button.y)}));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                _mouseDown) {
                _mouseDown = false;
                input.FeedPointerUp(ToPicture({float(e.button.x), float(e.button.y)}));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input.FeedPointerMove(ToPicture({float(e.motion.x), float(e.motion.y)}));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            HandleFinger(e, input);
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            // A held Space holds the screen at its centre, as a finger would, while no
            // button or finger holds it already.
            if (e.key.keysym.sym == SDLK_SPACE && !holding()) {
                _spaceDown = true;
                input.FeedPointerDown(centre);
            }
            input.FeedKeyDown(SDL_GetKeyName(e.key.keysym.sym));
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_SPACE && _spaceDown) {
                _spaceDown = false;
                input.FeedPointerUp(centre);
            }
            break;
        default:
            break;
    }
}

void DeviceInput::HandleFinger(const SDL_Event& e, Input& input) {
    // One finger holds the screen; others are ignored until it lifts. A finger's place is a
    // fraction of the window.
    const glm::vec2 p = ToPicture(glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(_windowSize));
    const long long id = static_cast<long long>(e.tfinger.fingerId);
    if (e.type == SDL_FINGERDOWN && !holding()) {
        _fingerId = id;
        input.FeedPointerDown(p);
    } else if (id == _fingerId && e.type == SDL_FINGERUP) {
        _fingerId = -1;
        input.FeedPointerUp(p);
    } else if (id == _fingerId && e.type == SDL_FINGERMOTION) {
        input.FeedPointerMove(p);
    }
}

}  // namespace engine
