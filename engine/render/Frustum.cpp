/*
 * Takes the clip planes out of a view-projection matrix by adding and subtracting its rows, and
 * tests spheres against them.
 */
#include "engine/render/Frustum.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // Clip space keeps -w <= x <= w, so row3 + row0 is the plane where x + w is 0.
    planes[0] = row3 + row0;
    planes[1] = row3 - row0;
    planes[2] = row3 + row1;
    planes[3] = row3 - row1;
    planes[4] = row3 + row2;
    planes[5] = row3 - row2;
    // Unit normals make Outside's dot product a true distance, comparable with a radius; the floor
    // avoids dividing by zero.
    for (glm::vec4& p : planes)
        p /= std::max(glm::length(glm::vec3(p)), 1e-20f);
}

bool Frustum::Outside(glm::vec3 centre, float radius) const {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
    return false;
}

}  // namespace engine
