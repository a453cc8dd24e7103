#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine {

// A plane of points p with dot(normal, p) + distance = 0. The positive side is the one the
// normal points to. A plane made from a zero normal stays zero and cuts nothing.
struct Plane {
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    Plane() = default;
    Plane(glm::vec3 n, float d) : normal(n), distance(d) {}
    // Through `point` with `normal` normalised.
    static Plane FromPointNormal(glm::vec3 point, glm::vec3 normal) {
        float length = glm::length(normal);
        if (!(length > 1e-12f)) return Plane{};
        glm::vec3 n = normal / length;
        return Plane{n, -glm::dot(n, point)};
    }

    bool IsValid() const { return glm::dot(normal, normal) > 1e-12f; }
    float SignedDistance(glm::vec3 p) const { return glm::dot(normal, p) + distance; }
};

}  // namespace engine
