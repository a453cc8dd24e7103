#include "AppIconArt.h"

#include <algorithm>
#include <cmath>

namespace uiart {

namespace {

float Box(float x, float y, float cx, float cy, float hw, float hh, float round) {
    float qx = std::abs(x - cx) - hw + round, qy = std::abs(y - cy) - hh + round;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           round;
}

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

// Dots along the arc of the leap: a parabola from the left wagon to the right one.
float LeapDots(float x, float y) {
    float best = 1e9f;
    for (int i = 0; i <= 8; ++i) {
        const float t = float(i) / 8.0f;
        const float px = -0.38f + 0.76f * t;
        const float py = -0.02f + 0.62f * 4.0f * t * (1.0f - t);
        best = std::min(best, Circle(x, y, px, py, 0.035f));
    }
    return best;
}

}  // namespace

std::vector<shopart::Layer> AppIcon() {
    return {
        // The sky, to the picture's edges: an installed icon gets its own mask.
        {[](float x, float y) { return Box(x, y, 0, 0, 1.0f, 1.0f, 0.0f); }, 0.37f, 0.78f, 0.94f,
         1},
        {[](float x, float y) { return Box(x, y, 0, -0.42f, 0.8f, 0.06f, 0.03f); }, 0.42f, 0.29f,
         0.18f, 1},
        {[](float x, float y) { return Box(x, y, -0.4f, -0.22f, 0.28f, 0.14f, 0.05f); }, 0.25f,
         0.71f, 0.35f, 1, 0.03f},
        {[](float x, float y) { return Box(x, y, 0.4f, -0.22f, 0.28f, 0.14f, 0.05f); }, 0.91f,
         0.31f, 0.23f, 1, 0.03f},
        {LeapDots, 1, 1, 1, 1},
        // The one in the air, at the top of the leap.
        {[](float x, float y) { return Circle(x, y, -0.02f, 0.62f, 0.13f); }, 1.0f, 0.82f, 0.24f, 1,
         0.03f},
    };
}

}  // namespace uiart
