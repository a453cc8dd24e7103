#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/motion/Tween.h"

namespace engine {

class GameObject;
class Image;
class Slider;
class Text;

// Value animations of interface elements, made with the motion library like any other.
//
//   UiTween::Fade(image, 1.0f, 0.5f).OnComplete([] { ... });
//   UiTween::MoveOnScreen(coin, target, 0.65f).SetEase(Ease::Linear);
struct UiTween {
    // Only the colour's alpha changes.
    static Tween Fade(Image& image, float alpha, float duration);
    static Tween Fade(Text& text, float alpha, float duration);
    static Tween ColorTo(Image& image, Color to, float duration);
    static Tween Fill(Image& image, float amount, float duration);
    static Tween Value(Slider& slider, float value, float duration);
    // The object's pivot to a screen pixel (x, y; z is the depth carried along).
    static Tween MoveOnScreen(GameObject& object, glm::vec3 pixel, float duration);
    // The label counts in whole numbers, without separators.
    static Tween Count(Text& text, long long from, long long to, float duration,
                       bool thousands = false);
};

}  // namespace engine
