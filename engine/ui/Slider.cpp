/*
 * Keeps a value inside its range and sets the fill's right anchor from it, once at Awake and again
 * on each SetValue.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void DescribeSliderValue(SchemaBuilder<Slider>& s) {
    s.Field<&Slider::_value>("value");
}

void Slider::Describe(SchemaBuilder<Slider>& s) {
    s.Field<&Slider::minValue>("minValue");
    s.Field<&Slider::maxValue>("maxValue");
    DescribeSliderValue(s);
    s.Field<&Slider::fillRect>("fillRect");
}

float Slider::normalizedValue() const {
    if (!(maxValue > minValue)) return 0.0f;
    return (_value - minValue) / (maxValue - minValue);
}

void Slider::SetValue(float v) {
    // std::clamp needs its lower bound first, so reversed ends are sorted. With minValue 10 and
    // maxValue 0 the value stays within 0..10, while normalizedValue gives 0.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    _value = std::clamp(v, lo, hi);
    if (RectTransform* fill = fillRect.get()) fill->anchorMax.x = normalizedValue();
}

void Slider::Awake() {
    SetValue(_value);
}

RAILLEAP_COMPONENT(Slider);

}  // namespace engine
