#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "Mesh.h"

// Low-poly solids added to a mesh through a placement matrix. Angles are in degrees.
namespace artgen {

// Sine and cosine in plain arithmetic: the compiler may fold the library's functions at
// build time with other rounding than at run time, and the models must come out the same
// from every build.
double Sin(double degrees);
double Cos(double degrees);

glm::mat4 At(glm::vec3 position);
glm::mat4 RotX(float degrees);
glm::mat4 RotY(float degrees);
glm::mat4 RotZ(float degrees);
glm::mat4 Scale(glm::vec3 s);
glm::quat QuatY(float degrees);

// Deterministic jitter for rocks, waves and cliffs.
class Rng {
  public:
    explicit Rng(uint32_t seed) : _state(seed ? seed : 1u) {}
    float Next();                     // uniform in 0..1
    float Range(float lo, float hi);  // uniform in lo..hi

  private:
    uint32_t _state;
};

glm::vec4 Rgb(float r, float g, float b);
glm::vec4 Shade(glm::vec4 c, float k);  // k < 1 darkens, > 1 lightens

// The faces of a box, by the axis each faces along in the placement's space. A face that
// lies inside or against another solid is left out, so that no one draws it.
enum BoxFace : unsigned {
    kFront = 1u << 0,   // +z
    kBack = 1u << 1,    // -z
    kRight = 1u << 2,   // +x
    kLeft = 1u << 3,    // -x
    kTop = 1u << 4,     // +y
    kBottom = 1u << 5,  // -y
    kAllFaces = 63u,
};

// A box of `size` centred on the placement's origin, with the faces in `faces`.
void Box(Mesh& m, const glm::mat4& at, glm::vec3 size, glm::vec4 color, unsigned faces = kAllFaces);
// A box whose edges are cut at 45 degrees by `bevel`, which reads as rounded when lit.
void ChamferBox(Mesh& m, const glm::mat4& at, glm::vec3 size, float bevel, glm::vec4 color);
// A prism or frustum along y from 0 to height with `sides` sides; a top radius of 0 gives
// a cone. The first corner lies on +x, rotated by `twist`.
void Frustum(Mesh& m, const glm::mat4& at, float bottomRadius, float topRadius, float height,
             int sides, glm::vec4 color, float twist = 0.0f);
// A disc-like solid along z with chamfered rims (wheels, the coin). Without `withBack`, the
// face at -z is left out, for a disc set against something.
void BevelDisc(Mesh& m, const glm::mat4& at, float radius, float thickness, float bevel, int sides,
               glm::vec4 rimColor, glm::vec4 faceColor, bool withBack = true);
// A subdivided icosahedron, each corner pushed out by up to `jitter` of the radius.
void Ball(Mesh& m, const glm::mat4& at, glm::vec3 radii, int subdivisions, glm::vec4 color,
          float jitter = 0.0f, uint32_t seed = 1);
// A prism along z over a convex or star-shaped outline in the xy plane (centred on 0).
void Extrude(Mesh& m, const glm::mat4& at, const std::vector<glm::vec2>& outline, float depth,
             glm::vec4 color);

}  // namespace artgen
