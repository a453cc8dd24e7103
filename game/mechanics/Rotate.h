#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Schema.h"

namespace game {

// Turns its object about its own axes by `eulerAngles` x `speed` degrees per second.
class Rotate : public engine::Behaviour {
  public:
    float speed = 0.0f;
    glm::vec3 eulerAngles{0.0f};

    void Update() override;

    static void Describe(engine::SchemaBuilder<Rotate>& s);
};

}  // namespace game
