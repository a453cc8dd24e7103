#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/core/Transform.h"

namespace engine {

// A camera pose the main camera can take. Each frame, after LateUpdate, every live virtual
// camera places itself (at its follow target plus followOffset, turned towards its look-at
// target) and the main camera takes the pose of the one with the highest priority; a tie
// goes to the one enabled most recently. Without targets it keeps its own transform.
class VirtualCamera : public Behaviour {
  public:
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    glm::vec3 followOffset{0.0f};

    static void Describe(SchemaBuilder<VirtualCamera>& s);

    // Moves this camera's own transform to where its targets put it.
    void PlaceOnTargets();
    long long activationSerial() const { return _activationSerial; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    long long _activationSerial = 0;
};

}  // namespace engine
