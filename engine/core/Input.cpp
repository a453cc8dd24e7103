#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

bool Input::GetKeyDown(std::string_view key) const {
    return std::find(_keys.begin(), _keys.end(), key) != _keys.end();
}

void Input::FeedPointerDown(glm::vec2 pixels) {
    _pointer = pixels;
    _pendingDown = true;
    _pendingHeld = true;
}

void Input::FeedPointerUp(glm::vec2 pixels) {
    _pointer = pixels;
    _pendingUp = true;
    _pendingHeld = false;
}

void Input::FeedPointerMove(glm::vec2 pixels) {
    _pointer = pixels;
}

void Input::FeedKeyDown(std::string key) {
    _pendingKeys.push_back(std::move(key));
}

void Input::BeginFrame() {
    _wentDown = _pendingDown;
    _wentUp = _pendingUp;
    // A press and release between two frames still counts as held for that frame, so a
    // tap is seen by code that polls the held state.
    _held = _pendingHeld || (_pendingDown && _pendingUp);
    _pendingDown = _pendingUp = false;
    _keys.swap(_pendingKeys);
    _pendingKeys.clear();
}

}  // namespace engine
