/*
 * Turns an angle into a unit direction, and an index into a spiral cell by direct formula, without
 * walking the cells before it.
 */
#include "game/data/MathUtil.h"

#include <cmath>

namespace game {

glm::vec2 MathUtil::AngularPos(float angle) {
    float radians = angle * 0.017453292f;
    return {std::cos(radians), std::sin(radians)};
}

glm::vec2 MathUtil::SpiralPos(int i) {
    if (i <= -1) return {0.0f, 0.0f};
    float n = static_cast<float>(i) + 1.0f;  // in float, so i + 1 cannot overflow
    float s = std::sqrt(n);
    double k = std::floor((s - 1.0f) * 0.5f) + 1.0;
    // The 1-based place within ring k, the last cell wrapping to 0: i = 7 gives n = 8, k = 1, d =
    // 0, hence the corner (-1, -1).
    double d = std::fmod(double(n) - 8.0 * k * (k - 1.0) * 0.5, 8.0 * k);
    double side = std::floor(d / (2.0 * k));
    double m = std::fmod(d, 2.0 * k);
    if (side == 0) return {float(d - k), float(-k)};
    if (side == 1) return {float(k), float(m - k)};
    if (side == 2) return {float(k - m), float(k)};
    if (side == 3) return {float(-k), float(k - m)};
    return {0.0f, 0.0f};
}

}  // namespace game
