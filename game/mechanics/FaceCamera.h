#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Schema.h"

namespace game {

// Keeps its object's back to the main camera: forward points at the camera, then the object
// turns half a turn about its own vertical axis (so a quad facing -z shows its face).
class FaceCamera : public engine::Behaviour {
  public:
    void Update() override;

    static void Describe(engine::SchemaBuilder<FaceCamera>&) {}
};

}  // namespace game
