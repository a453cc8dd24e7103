#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Schema.h"

namespace engine {

// Shows the interface images and texts on its object and its children in the world, where
// the main camera sees its object, under the interface. The label faces the screen: its
// children keep their x and y offsets whichever way the object turns. Sizes are in world
// units: an image is as wide and tall as its object's scale, and a text's font size counts
// in its object's scale (30 at a scale of 0.01 stands 0.3 tall).
class WorldLabel : public Behaviour {
  public:
    static void Describe(SchemaBuilder<WorldLabel>& s);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
