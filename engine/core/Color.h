#pragma once

namespace engine {

// Linear RGBA, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
};

}  // namespace engine
