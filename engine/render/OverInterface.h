#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Schema.h"

namespace engine {

// Draws the renderers on its object and its descendants after the interface, over it, seen
// by the main camera with a depth of their own: a 3D figure standing in a screen's frame.
// They are left out of the world's own drawing while this is enabled.
class OverInterface : public Behaviour {
  public:
    static void Describe(SchemaBuilder<OverInterface>& s);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
