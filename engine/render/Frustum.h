#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// The six planes of a view-projection's frustum, pointing inwards, normalised.
struct Frustum {
    explicit Frustum(const glm::mat4& viewProj);
    // Whether a sphere lies wholly outside.
    bool Outside(glm::vec3 centre, float radius) const;

    glm::vec4 planes[6];
};

}  // namespace engine
