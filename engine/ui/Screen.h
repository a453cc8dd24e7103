#pragma once

#include <glm/vec2.hpp>

namespace engine {

// The screen the interface is laid out on, in pixels. The host sets it (the window's size,
// or the portrait phone size headless).
struct Screen {
    static inline int width = 720;
    static inline int height = 1280;

    static glm::vec2 size() { return {static_cast<float>(width), static_cast<float>(height)}; }
    // Sizes below one pixel are refused, so the interface never divides by zero.
    static bool SetSize(int w, int h) {
        if (w < 1 || h < 1) return false;
        width = w;
        height = h;
        return true;
    }
};

}  // namespace engine
