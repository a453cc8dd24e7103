#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Schema.h"

namespace engine {

// The sun: light shining along its object's forward axis, plus the ambient light that fills
// the shadow side. The renderer uses the first enabled one.
class Light : public Behaviour {
  public:
    Color color = Color::White();
    float intensity = 1.0f;
    Color ambientColor{0.45f, 0.5f, 0.6f, 1.0f};

    static void Describe(SchemaBuilder<Light>& s);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
