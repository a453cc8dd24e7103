#pragma once

#include <cstdint>

namespace engine {

// The easing curves of value animations: how the eased fraction follows the elapsed one.
// clang-format off
enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

// What an animation uses when no ease is given.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The curve itself, for t strictly between 0 and 1.
float EaseCurve(Ease ease, float t);

// The eased fraction for an elapsed fraction t. t is clamped to [0, 1], and the ends are
// exact (0 gives 0, 1 gives 1) for every curve, so an animation lands on its target.
inline float EaseAt(Ease ease, float t) {
    // Several of GLM's curves miss their ends by a little (in-out expo, elastic) and they
    // assert outside [0, 1]; the ends are ours.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (ease == Ease::OutQuad) return t * (2.0f - t);  // the default, without a call
    return EaseCurve(ease, t);
}

}  // namespace engine
