#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class VirtualCamera;
class CameraBrain;

// The scene's camera step: places every live virtual camera, then hands the best one's pose
// to each CameraBrain. Cameras and brains sign in here while they are enabled.
class CameraDirector : public SceneSystem {
  public:
    using SceneSystem::SceneSystem;

    // The enabled virtual camera in an active hierarchy with the highest priority (ties: the
    // one enabled last); nullptr when there is none.
    VirtualCamera* Live() const;

    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain);

    void CameraStep() override;

  private:
    std::vector<Ref<VirtualCamera>> _cameras;
    std::vector<Ref<CameraBrain>> _brains;
};

}  // namespace engine
