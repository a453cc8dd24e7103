#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace engine {

class RectTransform;

// A bar showing a value between minValue and maxValue: the fill rectangle's right anchor
// follows the value's fraction of the range.
class Slider : public Behaviour {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    Ref<RectTransform> fillRect;

    static void Describe(SchemaBuilder<Slider>& s);

    float value() const { return _value; }
    // Clamped to the range; the fill follows at once.
    void SetValue(float v);
    // 0 to 1 across the range; 0 when the range is empty.
    float normalizedValue() const;

    void Awake() override;

  private:
    friend void DescribeSliderValue(SchemaBuilder<Slider>&);
    float _value = 0.0f;
};

}  // namespace engine
