#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class VirtualCamera;

// Marks the main camera: in step 8 of every frame it takes the world pose of the live
// virtual camera with the highest priority. With no live virtual camera it stays put.
class CameraBrain : public Behaviour {
  public:
    // The virtual camera whose pose was taken last; empty before the first camera step.
    Ref<VirtualCamera> liveCamera;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
