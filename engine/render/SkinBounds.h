#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

// How far a skinned mesh's vertices lie from the joints that carry them, worked out once
// per mesh, so that a posed body gets a sphere holding all of it without a look at its
// vertices: each vertex is a weighted mean of its joints' placings of it, and each placing
// lies within the joint's reach of the joint.
class SkinBounds {
  public:
    explicit SkinBounds(const Mesh& mesh);

    // False when no such sphere can be promised (negative weights, a joint that cannot be
    // undone); the body is then drawn wherever it is.
    bool bounded() const { return _bounded; }

    // The sphere, in the mesh's own space, holding every vertex as `bones` (the drawing's
    // bone matrices, `count` of them) pose it. Joints past `count` stay as at rest.
    void Sphere(const glm::mat4* bones, int count, glm::vec3& centre, float& radius) const;

  private:
    struct Joint {
        int index;
        glm::mat4 bind;  // the joint's placing at rest: the inverse of its inverse bind matrix
        float reach;     // the farthest of its vertices from it, in its own space at rest
    };
    std::vector<Joint> _joints;  // the joints some vertex follows
    bool _bounded = true;
    bool _rest = false;  // some vertex stays where it is at rest
    glm::vec3 _restCentre{0.0f};
    float _restRadius = 0.0f;
};

}  // namespace engine
