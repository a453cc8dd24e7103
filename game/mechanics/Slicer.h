#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Schema.h"

namespace game {

// A blade: its cutting line is `origin` along `direction` in its own space, and it cuts the
// objects with a Sliceable whose colliders its trigger touches, along the plane of that line
// and its travel over the last frame.
class Slicer : public engine::Behaviour {
  public:
    glm::vec3 origin{0.0f, -1.0f, 0.0f};
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    int curSliceId = 0;
    glm::vec3 prevPos{0.0f};
    glm::vec3 pos{0.0f};

    void Update() override;
    void OnTriggerEnter(const engine::Collision& other) override;

    glm::vec3 GetOrigin() const;         // world point
    glm::vec3 GetDirection() const;      // world direction, unit (zero for a zero direction)
    glm::vec3 GetMoveDirection() const;  // unit travel over the last frame, zero when still
    int GetNextSliceId();

    static void Describe(engine::SchemaBuilder<Slicer>& s);
};

}  // namespace game
