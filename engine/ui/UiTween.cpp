/*
 * Builds tweens for interface elements by handing the motion library a target, small captureless
 * functions that read and write one property, an end value and a duration. The returned Tween goes
 * back to the caller, who can chain easing or a completion callback on it. The counting tween
 * differs: it takes its start value from the caller and has only a writer.
 */
#include "engine/ui/UiTween.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

Tween UiTween::Fade(Image& image, float alpha, float duration) {
    return Tween::Alpha(
        image, [](Image& i) { return i.color; }, [](Image& i, Color c) { i.color = c; }, alpha,
        duration);
}

Tween UiTween::Fade(Text& text, float alpha, float duration) {
    return Tween::Alpha(
        text, [](Text& t) { return t.color; }, [](Text& t, Color c) { t.color = c; }, alpha,
        duration);
}

Tween UiTween::ColorTo(Image& image, Color to, float duration) {
    return Tween::To(
        image, [](Image& i) { return i.color; }, [](Image& i, Color c) { i.color = c; }, to,
        duration);
}

Tween UiTween::Fill(Image& image, float amount, float duration) {
    return Tween::To(
        image, [](Image& i) { return i.fillAmount; }, [](Image& i, float v) { i.SetFillAmount(v); },
        amount, duration);
}

Tween UiTween::Value(Slider& slider, float value, float duration) {
    return Tween::To(
        slider, [](Slider& s) { return s.value(); }, [](Slider& s, float v) { s.SetValue(v); },
        value, duration);
}

// Depth is the object's own localPosition.z, not a screen quantity, so pixel.z is a target in the
// parent's space.
Tween UiTween::MoveOnScreen(GameObject& object, glm::vec3 pixel, float duration) {
    return Tween::To(
        object,
        [](GameObject& o) {
            glm::vec2 p = ScreenPositionOf(o);
            return glm::vec3(p, o.transform().localPosition.z);
        },
        [](GameObject& o, glm::vec3 p) {
            SetScreenPosition(o, {p.x, p.y});
            // Written after the screen position, so the tweened depth stands whatever the call
            // above did to z.
            o.transform().localPosition.z = p.z;
        },
        pixel, duration);
}

Tween UiTween::Count(Text& text, long long from, long long to, float duration, bool thousands) {
    return Tween::Count(
        text, [](Text& t, std::string_view shown) { t.text.assign(shown); }, from, to, duration,
        thousands);
}

}  // namespace engine
