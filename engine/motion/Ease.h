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

// The eased fraction for an elapsed fraction t. t is clamped to [0, 1], and the ends are
// exact (0 gives 0, 1 gives 1) for every curve, so an animation lands on its target.
float EaseAt(Ease ease, float t);

}  // namespace engine
