#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Schema.h"

namespace engine {

// Lines its active children up in a row, centred on its own pivot, `spacing` canvas units
// apart (edge to edge), after every Update so children made during the frame join at once.
class HorizontalLayout : public Behaviour {
  public:
    float spacing = 8.0f;

    static void Describe(SchemaBuilder<HorizontalLayout>& s);

    void Arrange();
    void LateUpdate() override { Arrange(); }
};

}  // namespace engine
