/*
 * Collects coloured triangles into one indexed list per material. Polygon and Face both come down
 * to Triangle, which sends each corner through Add to reuse a recent identical vertex. The
 * material and joint are state that applies to later faces: a material must be chosen before the
 * first real triangle, while the joint starts at 0.
 */
#include "Mesh.h"

#include <algorithm>
#include <stdexcept>

namespace artgen {

void Mesh::UseMaterial(const std::string& material) {
    for (size_t i = 0; i < primitives.size(); ++i) {
        if (primitives[i].material == material) {
            _current = i;
            return;
        }
    }
    primitives.push_back(Primitive{material, {}, {}});
    _current = primitives.size() - 1;
}

Primitive& Mesh::Current() {
    if (primitives.empty()) throw std::logic_error("mesh " + name + ": no material chosen");
    return primitives[_current];
}

uint32_t Mesh::Add(const Vertex& v) {
    Primitive& p = Current();
    // Faces are small, so the shared vertices of one face are the last few added.
    const size_t from = p.vertices.size() > 8 ? p.vertices.size() - 8 : 0;
    // Position, normal, colour and joint must all match. The six corners of a quad thus store four
    // vertices; a match further back is merely stored again.
    for (size_t i = from; i < p.vertices.size(); ++i)
        if (p.vertices[i] == v) return static_cast<uint32_t>(i);
    p.vertices.push_back(v);
    return static_cast<uint32_t>(p.vertices.size() - 1);
}

void Mesh::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color) {
    Triangle(a, b, c, color, color, color);
}

void Mesh::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 ca, glm::vec4 cb,
                    glm::vec4 cc) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // Leaves before the division below, which a zero-length normal would spoil.
    if (len < 1e-9f) return;
    const glm::vec3 normal = n / len;
    Primitive& p = Current();
    p.indices.push_back(Add(Vertex{a, normal, ca, _joint}));
    p.indices.push_back(Add(Vertex{b, normal, cb, _joint}));
    p.indices.push_back(Add(Vertex{c, normal, cc, _joint}));
}

void Mesh::Polygon(const std::vector<glm::vec3>& points, glm::vec4 color) {
    // A fan around the first point: five points give three triangles, and fewer than three give
    // none.
    for (size_t i = 1; i + 1 < points.size(); ++i)
        Triangle(points[0], points[i], points[i + 1], color);
}

void Mesh::Face(std::vector<glm::vec3> points, glm::vec3 inside, glm::vec4 color) {
    if (points.size() < 3) return;
    glm::vec3 centre(0.0f);
    for (glm::vec3 p : points)
        centre += p;
    centre /= static_cast<float>(points.size());
    // Newell's normal survives a first corner that happens to be collinear.
    glm::vec3 n(0.0f);
    for (size_t i = 0; i < points.size(); ++i) {
        const glm::vec3 a = points[i], b = points[(i + 1) % points.size()];
        n += glm::cross(a, b);
    }
    // The normal follows the current winding. If it points towards `inside`, reversing the points
    // turns the face outwards.
    if (glm::dot(n, centre - inside) < 0.0f) std::reverse(points.begin(), points.end());
    Polygon(points, color);
}

bool Mesh::empty() const {
    for (const Primitive& p : primitives)
        if (!p.indices.empty()) return false;
    return true;
}

}  // namespace artgen
