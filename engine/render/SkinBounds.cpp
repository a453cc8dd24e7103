/*
 * Reduces a skinned mesh to one sphere per used joint, plus one for vertices that stay at rest,
 * and merges them for a given pose. The constructor walks the vertices once; Sphere then loops
 * over the joints alone. Sphere does not look at bounded(), so callers must ask that first. The
 * treatment of missing weights follows the skinning in WorldVertex.
 */
#include "engine/render/SkinBounds.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine {
namespace {

bool Finite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

// The most the matrix stretches a length, for matrices without shear (turns and scales).
float Stretch(const glm::mat4& m) {
    // The columns are where the unit axes land, so scales of 1, 2 and 3 give 3.
    return std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

}  // namespace

SkinBounds::SkinBounds(const Mesh& mesh) {
    const size_t joints = mesh.inverseBindMatrices.size();
    // -1 marks a joint no vertex follows; 0 is a real reach, for a vertex right on its joint.
    std::vector<float> reach(joints, -1.0f);
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const Vertex& v : mesh.vertices) {
        float total = 0.0f;
        bool rest = false;
        for (int k = 0; k < 4; ++k) {
            const float w = v.weights[k];
            if (w < 0.0f || !std::isfinite(w)) _bounded = false;
            if (w == 0.0f) continue;
            total += w;
            const float j = v.joints[k];
            // Written as a negation so that NaN fails too.
            if (!(j >= 0.0f && j < float(joints))) {
                rest = true;  // a matrix the drawing leaves as it is
                continue;
            }
            const size_t i = size_t(j);
            const glm::vec3 local(mesh.inverseBindMatrices[i] * glm::vec4(v.position, 1.0f));
            reach[i] = std::max(reach[i], glm::length(local));
        }
        if (rest || !(total > 0.0f)) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            _rest = true;
        }
    }
    if (_rest) {
        _restCentre = (lo + hi) * 0.5f;
        _restRadius = glm::length(hi - lo) * 0.5f;
    }
    for (size_t i = 0; i < joints; ++i) {
        if (reach[i] < 0.0f) continue;
        // A singular matrix gives infinities or NaN here, which Finite catches.
        const glm::mat4 bind = glm::inverse(mesh.inverseBindMatrices[i]);
        if (!Finite(bind) || !std::isfinite(reach[i])) _bounded = false;
        _joints.push_back({int(i), bind, reach[i]});
    }
}

void SkinBounds::Sphere(const glm::mat4* bones, int count, glm::vec3& centre, float& radius) const {
    // The box around each joint's sphere, and the sphere around that box.
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    auto add = [&](glm::vec3 c, float r) {
        lo = glm::min(lo, c - r);
        hi = glm::max(hi, c + r);
    };
    const glm::mat4 still(1.0f);  // what the drawing gives a joint past `count`
    for (const Joint& j : _joints) {
        // The bone matrix ends in the inverse bind matrix; multiplying by bind cancels it and
        // leaves the joint's own placing, with its origin in column 3.
        const glm::mat4 placed = (j.index < count ? bones[j.index] : still) * j.bind;
        add(glm::vec3(placed[3]), j.reach * Stretch(placed));
    }
    if (_rest) add(_restCentre, _restRadius);
    if (!(lo.x <= hi.x)) {  // no vertex follows anything
        centre = glm::vec3(0.0f);
        radius = 0.0f;
        return;
    }
    centre = (lo + hi) * 0.5f;
    radius = glm::length(hi - lo) * 0.5f;
}

}  // namespace engine
