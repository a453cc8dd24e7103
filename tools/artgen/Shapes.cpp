/*
 * Builds the basic solids that the models are put together from. Each shape works out its points
 * around its own origin, moves them through the matrix `at`, and hands them to Mesh::Face with a
 * point inside the solid, which decides the front side; the order of a face's points therefore
 * only has to follow its outline, in either direction. The rotations and round shapes take their
 * angles in degrees through Sin and Cos, which use plain arithmetic and so do not depend on a
 * maths library's rounding.
 */
#include "Shapes.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace artgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

glm::vec3 Apply(const glm::mat4& at, glm::vec3 p) {
    return glm::vec3(at * glm::vec4(p, 1.0f));
}

// The corners must go round the outline, since a crossed order would not be a convex polygon. The
// inside point is moved by the same matrix as the corners, so the facing stays right under
// rotation and scaling.
void Quad(Mesh& m, const glm::mat4& at, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
          glm::vec3 inside, glm::vec4 color) {
    m.Face({Apply(at, a), Apply(at, b), Apply(at, c), Apply(at, d)}, Apply(at, inside), color);
}

}  // namespace

// The cast drops whole turns towards zero, leaving d between -360 and 360, and the four tests fold
// it into -90..90, where the series converges fast. For example 210 becomes -150, then -180 + 150
// = -30, giving -0.5. The number of turns has to fit in a long long.
double Sin(double degrees) {
    double d = degrees - 360.0 * static_cast<double>(static_cast<long long>(degrees / 360.0));
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    if (d > 90.0) d = 180.0 - d;
    if (d < -90.0) d = -180.0 - d;
    const double x = d * kPi / 180.0, x2 = x * x;
    // Taylor series to x^17: below 1e-12 on -90..90 degrees.
    double term = x, sum = x;
    for (int k = 1; k <= 8; ++k) {
        // Each term comes from the one before: k = 1 divides by 2 * 3 for -x^3/3!, and k = 8 by 16
        // * 17 for the x^17 term.
        term *= -x2 / static_cast<double>((2 * k) * (2 * k + 1));
        sum += term;
    }
    return sum;
}

double Cos(double degrees) {
    return Sin(degrees + 90.0);
}

glm::mat4 At(glm::vec3 position) {
    glm::mat4 m(1.0f);
    // glm stores columns, so m[3] is the translation.
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

// A positive angle turns +y towards +z: at 90 degrees the second column is (0, 0, 1).
glm::mat4 RotX(float degrees) {
    const float c = static_cast<float>(Cos(degrees)), s = static_cast<float>(Sin(degrees));
    glm::mat4 m(1.0f);
    m[1] = glm::vec4(0, c, s, 0);
    m[2] = glm::vec4(0, -s, c, 0);
    return m;
}

// A positive angle turns +z towards +x: at 90 degrees the third column is (1, 0, 0).
glm::mat4 RotY(float degrees) {
    const float c = static_cast<float>(Cos(degrees)), s = static_cast<float>(Sin(degrees));
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(c, 0, -s, 0);
    m[2] = glm::vec4(s, 0, c, 0);
    return m;
}

// A positive angle turns +x towards +y.
glm::mat4 RotZ(float degrees) {
    const float c = static_cast<float>(Cos(degrees)), s = static_cast<float>(Sin(degrees));
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(c, s, 0, 0);
    m[1] = glm::vec4(-s, c, 0, 0);
    return m;
}

glm::mat4 Scale(glm::vec3 s) {
    glm::mat4 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    m[2][2] = s.z;
    return m;
}

// The same turn as RotY. A quaternion holds the half angle, with w given first: 180 degrees gives
// w = 0 and y = 1.
glm::quat QuatY(float degrees) {
    const float h = degrees * 0.5f;
    return glm::quat(static_cast<float>(Cos(h)), 0.0f, static_cast<float>(Sin(h)), 0.0f);
}

float Rng::Next() {
    // xorshift32: small, and the same everywhere.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and never rounds up to 1. A
    // state of zero would stay zero through the shifts above.
    return static_cast<float>(_state >> 8) / static_cast<float>(1u << 24);
}

float Rng::Range(float lo, float hi) {
    return lo + (hi - lo) * Next();
}

glm::vec4 Rgb(float r, float g, float b) {
    return glm::vec4(r, g, b, 1.0f);
}

// Above 1, k lightens, and each channel stops at 1: 0.8 * 1.5 gives 1, not 1.2. Alpha is kept.
glm::vec4 Shade(glm::vec4 c, float k) {
    return glm::vec4(glm::min(glm::vec3(c) * k, glm::vec3(1.0f)), c.a);
}

// `size` is the full edge length on each axis, centred on the origin. A side whose bit is missing
// from `faces` is left open, which saves triangles where another part hides it.
void Box(Mesh& m, const glm::mat4& at, glm::vec3 size, glm::vec4 color, unsigned faces) {
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 o(0.0f);
    auto p = [&](float x, float y, float z) { return glm::vec3(x * h.x, y * h.y, z * h.z); };
    if (faces & kFront) Quad(m, at, p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), o, color);
    if (faces & kBack)
        Quad(m, at, p(-1, -1, -1), p(1, -1, -1), p(1, 1, -1), p(-1, 1, -1), o, color);
    if (faces & kRight) Quad(m, at, p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), o, color);
    if (faces & kLeft)
        Quad(m, at, p(-1, -1, -1), p(-1, 1, -1), p(-1, 1, 1), p(-1, -1, 1), o, color);
    if (faces & kTop) Quad(m, at, p(-1, 1, -1), p(1, 1, -1), p(1, 1, 1), p(-1, 1, 1), o, color);
    if (faces & kBottom)
        Quad(m, at, p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), o, color);
}

void ChamferBox(Mesh& m, const glm::mat4& at, glm::vec3 size, float bevel, glm::vec4 color) {
    const glm::vec3 h = size * 0.5f;
    // The clamp keeps corners from crossing over when the bevel exceeds half a side. A half size
    // of 0.24 with a bevel of 0.09 leaves 0.15 for the flat part. Where nothing is left, the faces
    // shrink to zero area and Mesh drops their triangles.
    const glm::vec3 in = glm::max(h - glm::vec3(bevel), glm::vec3(0.0f));
    // The corner of octant `s` pushed out along `axis`.
    auto v = [&](int axis, glm::vec3 s) {
        glm::vec3 p = in * s;
        p[axis] = h[axis] * s[axis];
        return p;
    };
    const glm::vec3 o(0.0f);
    for (int a = 0; a < 3; ++a) {
        // Taking b as the next axis round pairs the axes as xy, yz and zx, so each of the twelve
        // edges is bevelled once, not twice.
        const int b = (a + 1) % 3, c = (a + 2) % 3;
        for (float sa : {-1.0f, 1.0f}) {
            auto s = [&](float sb, float sc) {
                glm::vec3 r;
                r[a] = sa;
                r[b] = sb;
                r[c] = sc;
                return r;
            };
            Quad(m, at, v(a, s(-1, -1)), v(a, s(1, -1)), v(a, s(1, 1)), v(a, s(-1, 1)), o, color);
            // The edge between this face and the next axis's, for each sign of that axis.
            for (float sb : {-1.0f, 1.0f})
                Quad(m, at, v(a, s(sb, -1)), v(b, s(sb, -1)), v(b, s(sb, 1)), v(a, s(sb, 1)), o,
                     color);
        }
    }
    // Each corner is cut by a triangle between its three pushed-out points, one per axis, which
    // closes the gap left by the bevelled edges.
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f}) {
                const glm::vec3 s(x, y, z);
                m.Face({Apply(at, v(0, s)), Apply(at, v(1, s)), Apply(at, v(2, s))}, Apply(at, o),
                       color);
            }
}

// Stands on y = 0 and rises to `height`, unlike the centred shapes. `twist` turns the ring in
// degrees: four sides with a twist of 45 have their flat sides facing along x and z. At least
// three sides are needed for a solid.
void Frustum(Mesh& m, const glm::mat4& at, float bottomRadius, float topRadius, float height,
             int sides, glm::vec4 color, float twist) {
    const glm::vec3 inside(0.0f, height * 0.5f, 0.0f);
    std::vector<glm::vec3> bottom, top;
    for (int i = 0; i < sides; ++i) {
        const double a = twist + 360.0 * i / sides;
        const float c = static_cast<float>(Cos(a)), s = static_cast<float>(Sin(a));
        bottom.push_back(glm::vec3(c * bottomRadius, 0.0f, s * bottomRadius));
        top.push_back(glm::vec3(c * topRadius, height, s * topRadius));
    }
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        // With a top radius of zero the upper ring is a single point, so each side is a triangle
        // and no top cap is added below.
        if (topRadius > 0.0f)
            Quad(m, at, bottom[i], bottom[j], top[j], top[i], inside, color);
        else
            m.Face({Apply(at, bottom[i]), Apply(at, bottom[j]), Apply(at, top[i])},
                   Apply(at, inside), color);
    }
    std::vector<glm::vec3> b, t;
    for (int i = 0; i < sides; ++i) {
        b.push_back(Apply(at, bottom[i]));
        t.push_back(Apply(at, top[i]));
    }
    if (bottomRadius > 0.0f) m.Face(b, Apply(at, inside), color);
    if (topRadius > 0.0f) m.Face(t, Apply(at, inside), color);
}

void BevelDisc(Mesh& m, const glm::mat4& at, float radius, float thickness, float bevel, int sides,
               glm::vec4 rimColor, glm::vec4 faceColor, bool withBack) {
    // The profile from back to front, as four rings joined by three bands. Radius 0.3, thickness
    // 0.1 and bevel 0.02 give z of -0.05, -0.03, 0.03, 0.05 and radii of 0.28, 0.3, 0.3, 0.28.
    const float z[4] = {-thickness * 0.5f, -thickness * 0.5f + bevel, thickness * 0.5f - bevel,
                        thickness * 0.5f};
    const float r[4] = {radius - bevel, radius, radius, radius - bevel};
    std::vector<std::array<glm::vec3, 4>> ring(sides);
    for (int i = 0; i < sides; ++i) {
        // Starting at 90 degrees puts a corner at the top, on +y.
        const double a = 90.0 + 360.0 * i / sides;
        const float c = static_cast<float>(Cos(a)), s = static_cast<float>(Sin(a));
        for (int k = 0; k < 4; ++k)
            ring[i][k] = glm::vec3(c * r[k], s * r[k], z[k]);
    }
    const glm::vec3 o(0.0f);
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        for (int k = 0; k < 3; ++k)
            Quad(m, at, ring[i][k], ring[j][k], ring[j][k + 1], ring[i][k + 1], o, rimColor);
    }
    std::vector<glm::vec3> backFace, front;
    for (int i = 0; i < sides; ++i) {
        backFace.push_back(Apply(at, ring[i][0]));
        front.push_back(Apply(at, ring[i][3]));
    }
    // Without the back the disc is open there, though its rear bevel is still drawn.
    if (withBack) m.Face(backFace, Apply(at, o), faceColor);
    m.Face(front, Apply(at, o), faceColor);
}

void Ball(Mesh& m, const glm::mat4& at, glm::vec3 radii, int subdivisions, glm::vec4 color,
          float jitter, uint32_t seed) {
    // The golden ratio places the twelve corners of an icosahedron, which are then pulled onto the
    // unit sphere. Each subdivision splits every triangle in four, so the 20 faces become 80, then
    // 320.
    const float t = 1.6180339887f;
    std::vector<glm::vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::array<uint32_t, 3>> f = {
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (glm::vec3& p : v)
        p = glm::normalize(p);
    for (int s = 0; s < subdivisions; ++s) {
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> mid;
        auto middle = [&](uint32_t a, uint32_t b) {
            // Neighbouring triangles walk their shared edge in opposite directions; sorting the
            // pair lets both find the same midpoint. Two copies would get different jitter below
            // and tear the surface open.
            const auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            v.push_back(glm::normalize(v[a] + v[b]));
            const uint32_t i = static_cast<uint32_t>(v.size() - 1);
            mid.emplace(key, i);
            return i;
        };
        std::vector<std::array<uint32_t, 3>> next;
        for (const auto& tri : f) {
            const uint32_t ab = middle(tri[0], tri[1]), bc = middle(tri[1], tri[2]),
                           ca = middle(tri[2], tri[0]);
            next.push_back({tri[0], ab, ca});
            next.push_back({tri[1], bc, ab});
            next.push_back({tri[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        f = std::move(next);
    }
    Rng rng(seed);
    // One draw per vertex, in order, so a seed gives the same ball again. The factor moves a point
    // along its ray from the centre: a jitter of 0.1 keeps it between 0.9 and 1.1 of the radii.
    // Jitter has to stay below 1 or points could reach the centre or pass it.
    for (glm::vec3& p : v)
        p *= radii * (1.0f + jitter * rng.Range(-1.0f, 1.0f));
    for (const auto& tri : f)
        m.Face({Apply(at, v[tri[0]]), Apply(at, v[tri[1]]), Apply(at, v[tri[2]])},
               Apply(at, glm::vec3(0.0f)), color);
}

// The outline lies in the xy plane and is given depth along z, half to each side. Both caps are
// fans from the origin, so the outline must go round the origin with each edge in plain sight of
// it; a concave outline works under that rule.
void Extrude(Mesh& m, const glm::mat4& at, const std::vector<glm::vec2>& outline, float depth,
             glm::vec4 color) {
    const float h = depth * 0.5f;
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % n];
        Quad(m, at, {a, -h}, {b, -h}, {b, h}, {a, h}, glm::vec3(0.0f), color);
        // The cap's own centre lies in its plane and could not tell front from back, so the
        // opposite cap's centre serves as the inside point.
        m.Face({Apply(at, {0, 0, h}), Apply(at, {a, h}), Apply(at, {b, h})}, Apply(at, {0, 0, -h}),
               color);
        m.Face({Apply(at, {0, 0, -h}), Apply(at, {a, -h}), Apply(at, {b, -h})},
               Apply(at, {0, 0, h}), color);
    }
}

}  // namespace artgen
