#pragma once

#include <vector>

#include "engine/core/SceneSystem.h"

namespace engine {

class ParticleSystem;

// The scene's enabled particle systems, for the renderer to advance and draw.
class ParticleWorld : public SceneSystem {
  public:
    using SceneSystem::SceneSystem;

    void Add(ParticleSystem& p);
    void Remove(ParticleSystem& p);
    const std::vector<ParticleSystem*>& systems() const { return _systems; }

  private:
    std::vector<ParticleSystem*> _systems;
};

}  // namespace engine
