#pragma once

#include "engine/core/SceneSystem.h"

namespace engine {

// Moves the mixer on by each frame's time, after everything that frame changed volumes
// or started sounds. Created by the first AudioSource that wakes in a scene.
class AudioSystem : public SceneSystem {
  public:
    using SceneSystem::SceneSystem;
    void EndOfFrame() override;
};

}  // namespace engine
