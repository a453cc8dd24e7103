#pragma once

#include <glm/vec2.hpp>

namespace engine {

// An axis-aligned rectangle: its lower-left corner and its size.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so a press on a shared border goes to the topmost of the two.
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
