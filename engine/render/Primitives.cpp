/*
 * Builds the primitive meshes from a few shared pieces. Build limits the segment count and picks a
 * shape function, which fills a Builder with vertices and indices; round shapes go through Lathe
 * or Cylinder, flat ones through Face. Build then adds the single part and the bounds, which the
 * shape functions leave unset. Triangles run counter-clockwise seen from the side their normal
 * points to, and new shapes must keep to that.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

struct Builder {
    Mesh mesh;

    uint32_t Add(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        Vertex v;
        v.position = p;
        v.normal = n;
        v.uv = uv;
        mesh.vertices.push_back(v);
        return uint32_t(mesh.vertices.size() - 1);
    }
    // Both triangles face the way the right-hand rule gives for a, b, c, d in turn.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        // Split along the diagonal from a to c: corners 0, 1, 2, 3 become 0, 1, 2 and 0, 2, 3.
        mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }

    // A flat face from four corners given counter-clockwise around its normal.
    void Face(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        // The four Add calls may run in any order; each passes on its own index, so the winding
        // holds all the same.
        Quad(Add(a, n, {0, 0}), Add(b, n, {0, 1}), Add(c, n, {1, 1}), Add(d, n, {1, 0}));
    }

    // A round side and caps about the y axis: rings (radius, y) from bottom to top, with
    // outward normals given per ring as (radial, y) pairs.
    void Lathe(const std::vector<glm::vec4>& rings, int segments, glm::vec2 scaleXZ) {
        // Indices count from here, so a lathe can follow other geometry in the same mesh.
        uint32_t base = uint32_t(mesh.vertices.size());
        for (size_t r = 0; r < rings.size(); ++r) {
            // One column more than there are segments: the last repeats the first position with u
            // = 1, so the texture does not run backwards across the closing quad. 24 segments give
            // 25 vertices a ring.
            for (int s = 0; s <= segments; ++s) {
                float a = glm::two_pi<float>() * float(s) / float(segments);
                glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
                glm::vec3 p(dir.x * rings[r].x * scaleXZ.x, rings[r].y,
                            dir.z * rings[r].x * scaleXZ.y);
                // Normals scale by the inverse of the shape's scale: stretched to twice the width
                // on x, a surface faces x half as much. The floor avoids dividing by zero.
                glm::vec3 n(dir.x * rings[r].z / std::max(scaleXZ.x, 1e-6f), rings[r].w,
                            dir.z * rings[r].z / std::max(scaleXZ.y, 1e-6f));
                // A zero normal cannot be normalised, so it falls back to the ring's y part. The v
                // coordinate needs at least two rings.
                Add(p, glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, rings[r].w, 0),
                    {float(s) / float(segments), float(r) / float(rings.size() - 1)});
            }
        }
        uint32_t stride = uint32_t(segments + 1);
        for (size_t r = 0; r + 1 < rings.size(); ++r)
            for (int s = 0; s < segments; ++s) {
                // With 24 segments the stride is 25, so ring 1, segment 2 starts at base + 27 and
                // its quad is 27, 52, 53, 28 past base.
                uint32_t a = base + uint32_t(r) * stride + uint32_t(s);
                // Angles grow from +x towards +z; seen from outside that runs clockwise, so
                // the quad goes up first.
                Quad(a, a + stride, a + stride + 1, a + 1);
            }
    }

    // A flat cap at height y facing up (+1) or down (-1).
    void Cap(float y, float side, int segments, glm::vec2 radius, float angle0 = 0.0f) {
        glm::vec3 n(0.0f, side, 0.0f);
        // The cap has its own vertices even where it meets a side, because its normals point
        // straight up or down and the edge must stay sharp.
        uint32_t centre = Add({0.0f, y, 0.0f}, n, {0.5f, 0.5f});
        uint32_t first = uint32_t(mesh.vertices.size());
        for (int s = 0; s < segments; ++s) {
            float a = angle0 + glm::two_pi<float>() * float(s) / float(segments);
            glm::vec2 d(std::cos(a), std::sin(a));
            Add({d.x * radius.x, y, d.y * radius.y}, n, d * 0.5f + 0.5f);
        }
        for (int s = 0; s < segments; ++s) {
            // The remainder joins the last rim vertex to the first; no repeated column is needed,
            // as the texture is laid flat across the cap.
            uint32_t a = first + uint32_t(s), b = first + uint32_t((s + 1) % segments);
            // Angles run clockwise seen from above, so the upper cap takes its rim vertices in
            // reverse.
            if (side > 0)
                Triangle(centre, b, a);
            else
                Triangle(centre, a, b);
        }
    }
};

Mesh Box(glm::vec3 h) {
    Builder b;
    // Bits 0, 1 and 2 of a corner's number choose the positive side on x, y and z: corner 5 is +x,
    // -y, +z.
    glm::vec3 c[8];
    for (int i = 0; i < 8; ++i)
        c[i] = {i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
    b.Face(c[1], c[3], c[7], c[5]);  // +x
    b.Face(c[0], c[4], c[6], c[2]);  // -x
    b.Face(c[2], c[6], c[7], c[3]);  // +y
    b.Face(c[0], c[1], c[5], c[4]);  // -y
    b.Face(c[4], c[5], c[7], c[6]);  // +z
    b.Face(c[0], c[2], c[3], c[1]);  // -z
    // A member is not moved out by a plain return, so without the move the vertex and index arrays
    // would be copied.
    return std::move(b.mesh);
}

Mesh Sphere(glm::vec3 size, int segments) {
    Builder b;
    // 24 segments give 12 bands from pole to pole, hence 13 rings in the profile.
    int rings = std::max(3, segments / 2);
    std::vector<glm::vec4> profile;
    for (int r = 0; r <= rings; ++r) {
        float phi = -glm::half_pi<float>() + glm::pi<float>() * float(r) / float(rings);
        // The height is scaled here and x and z in Lathe, so the normal's y is divided by size.y
        // here to match. Unequal sizes thus give an ellipsoid with correct normals.
        profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi) * size.y, std::cos(phi),
                           std::sin(phi) / std::max(size.y, 1e-6f)});
    }
    b.Lathe(profile, segments, {size.x, size.z});
    return std::move(b.mesh);
}

Mesh Capsule(glm::vec3 size, int segments) {
    Builder b;
    float radius = 0.5f * std::min(size.x, size.z);
    // Size 1 x 2 x 1 gives radius 0.5 and half 0.5, so the ends reach y = -1 and 1. A height below
    // twice the radius leaves no straight part, and the capsule is then as tall as its two ends.
    float half = std::max(0.5f * size.y - radius, 0.0f);  // half the straight part
    // Widens the round profile to the larger of x and z: sizes 2 and 1 give radius 0.5 and a
    // squash of 2 and 1.
    glm::vec2 squash(size.x * 0.5f / std::max(radius, 1e-6f),
                     size.z * 0.5f / std::max(radius, 1e-6f));
    int cap = std::max(2, segments / 4);
    std::vector<glm::vec4> profile;
    for (int r = 0; r <= cap; ++r) {  // bottom half sphere
        float phi = -glm::half_pi<float>() + glm::half_pi<float>() * float(r) / float(cap);
        profile.push_back(
            {radius * std::cos(phi), -half + radius * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    // Starts with a second ring at the equator, half above the centre where the first was half
    // below; the band Lathe draws between the two is the straight side.
    for (int r = 0; r <= cap; ++r) {  // top half sphere
        float phi = glm::half_pi<float>() * float(r) / float(cap);
        profile.push_back(
            {radius * std::cos(phi), half + radius * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    b.Lathe(profile, segments, squash);
    return std::move(b.mesh);
}

Mesh Cylinder(glm::vec3 size, int segments, float angle0 = 0.0f) {
    Builder b;
    float h = 0.5f * size.y;
    glm::vec2 radius(0.5f * size.x, 0.5f * size.z);
    // Flat sides: one quad per segment with its own normal, so a prism keeps sharp edges and
    // a many-sided cylinder still looks round through its smoothed normals.
    bool smooth = segments > 8;
    for (int s = 0; s < segments; ++s) {
        float a0 = angle0 + glm::two_pi<float>() * float(s) / float(segments);
        float a1 = angle0 + glm::two_pi<float>() * float(s + 1) / float(segments);
        glm::vec3 p0(std::cos(a0) * radius.x, 0, std::sin(a0) * radius.y);
        glm::vec3 p1(std::cos(a1) * radius.x, 0, std::sin(a1) * radius.y);
        glm::vec3 n0, n1;
        if (smooth) {
            // Dividing by the radii gives the true normal of an ellipse, which leans towards the
            // shorter axis. Neighbouring quads compute the same normal at their common edge, so
            // shading runs on smoothly.
            n0 = glm::normalize(glm::vec3(std::cos(a0) / radius.x, 0, std::sin(a0) / radius.y));
            n1 = glm::normalize(glm::vec3(std::cos(a1) / radius.x, 0, std::sin(a1) / radius.y));
        } else {
            // Up crossed with the edge points outwards: from (1, 0, 0) to (0, 0, 1) it gives the
            // direction (1, 0, 1).
            n0 = n1 = glm::normalize(glm::cross(glm::vec3(0, 1, 0), p1 - p0));
        }
        float u0 = float(s) / float(segments), u1 = float(s + 1) / float(segments);
        uint32_t a = b.Add(p0 + glm::vec3(0, -h, 0), n0, {u0, 0});
        uint32_t c = b.Add(p0 + glm::vec3(0, h, 0), n0, {u0, 1});
        uint32_t d = b.Add(p1 + glm::vec3(0, h, 0), n1, {u1, 1});
        uint32_t e = b.Add(p1 + glm::vec3(0, -h, 0), n1, {u1, 0});
        b.Quad(a, c, d, e);
    }
    // The same starting angle as the sides, so the rim corners meet them.
    b.Cap(h, 1.0f, segments, radius, angle0);
    b.Cap(-h, -1.0f, segments, radius, angle0);
    return std::move(b.mesh);
}

}  // namespace

Mesh Primitives::Build(PrimitiveType type, glm::vec3 size, int segments) {
    segments = std::clamp(segments, 3, 256);
    Mesh mesh;
    switch (type) {
        case PrimitiveType::None:
            break;
        case PrimitiveType::Box:
            mesh = Box(size * 0.5f);
            break;
        case PrimitiveType::Sphere:
            // Six segments is also the least that gives the three bands Sphere insists on.
            mesh = Sphere(size, std::max(segments, 6));
            break;
        case PrimitiveType::Capsule:
            mesh = Capsule(size, segments);
            break;
        case PrimitiveType::Cylinder:
            mesh = Cylinder(size, segments);
            break;
        case PrimitiveType::HexPrism:
            // Six is within the limit for flat sides, so the prism gets hard edges; the segments
            // asked for are ignored.
            mesh = Cylinder(size, 6);
            break;
        case PrimitiveType::Plane: {
            Builder b;
            glm::vec3 h = size * 0.5f;
            b.Face({-h.x, 0, -h.z}, {-h.x, 0, h.z}, {h.x, 0, h.z}, {h.x, 0, -h.z});
            mesh = std::move(b.mesh);
            break;
        }
        case PrimitiveType::Quad: {
            Builder b;
            glm::vec3 h = size * 0.5f;
            b.Face({-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0});
            mesh = std::move(b.mesh);
            break;
        }
    }
    // None has no indices and so no part; a box gets one part of 36 indices.
    if (!mesh.indices.empty())
        mesh.parts.push_back({0, uint32_t(mesh.indices.size()), Color::White()});
    mesh.ComputeBounds();
    return mesh;
}

// Starts from the first vertex, not from zero, so a mesh lying away from the origin does not get
// bounds stretched to it.
void Mesh::ComputeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    boundsMin = boundsMax = vertices[0].position;
    for (auto& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

}  // namespace engine
