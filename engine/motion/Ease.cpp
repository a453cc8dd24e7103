#include "engine/motion/Ease.h"

#include <glm/gtx/easing.hpp>

namespace engine {
namespace {

// GLM's in-out bounce starts at 0.5 instead of 0; this one is the in and out halves of
// its own bounce curves, joined at the middle.
float InOutBounce(float t) {
    return t < 0.5f ? 0.5f * glm::bounceEaseIn(2.0f * t)
                    : 0.5f * glm::bounceEaseOut(2.0f * t - 1.0f) + 0.5f;
}

using Curve = float (*)(float const&);

// Indexed by Ease.
// clang-format off
constexpr Curve kCurves[] = {
    glm::linearInterpolation<float>,
    glm::sineEaseIn<float>,        glm::sineEaseOut<float>,        glm::sineEaseInOut<float>,
    glm::quadraticEaseIn<float>,   glm::quadraticEaseOut<float>,   glm::quadraticEaseInOut<float>,
    glm::cubicEaseIn<float>,       glm::cubicEaseOut<float>,       glm::cubicEaseInOut<float>,
    glm::quarticEaseIn<float>,     glm::quarticEaseOut<float>,     glm::quarticEaseInOut<float>,
    glm::quinticEaseIn<float>,     glm::quinticEaseOut<float>,     glm::quinticEaseInOut<float>,
    glm::exponentialEaseIn<float>, glm::exponentialEaseOut<float>, glm::exponentialEaseInOut<float>,
    glm::circularEaseIn<float>,    glm::circularEaseOut<float>,    glm::circularEaseInOut<float>,
    glm::backEaseIn<float>,        glm::backEaseOut<float>,        glm::backEaseInOut<float>,
    glm::elasticEaseIn<float>,     glm::elasticEaseOut<float>,     glm::elasticEaseInOut<float>,
    glm::bounceEaseIn<float>,      glm::bounceEaseOut<float>,
    [](float const& t) { return InOutBounce(t); },
};
// clang-format on
static_assert(sizeof(kCurves) / sizeof(kCurves[0]) == static_cast<int>(Ease::InOutBounce) + 1);

}  // namespace

float EaseCurve(Ease ease, float t) {
    return kCurves[static_cast<int>(ease)](t);
}

}  // namespace engine
