/*
 * Cuts closed meshes with a plane and checks that both halves are closed again, add up to the
 * whole and carry their vertex data along. Small builders make a cube, a sphere and an L-shaped
 * prism; Watertight and Volume then judge the input and the pieces. Both depend on triangles being
 * wound counter-clockwise as seen from outside, so a new builder has to keep to that. The
 * triangulator that fills outlines is tested by itself at the end, and it also closes the ends of
 * the L-shaped prism.
 */
#include "engine/slicing/MeshCutter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

#include "engine/slicing/CapTriangulator.h"

namespace engine {
namespace {

// The bits of a corner's number choose its side: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5
// is thus at hi.x, lo.y, hi.z. The faces share these eight corners, and the index lists rely on
// this numbering.
SliceMesh Cube(glm::vec3 lo, glm::vec3 hi) {
    SliceMesh m;
    for (int i = 0; i < 8; ++i)
        m.positions.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    // Counter-clockwise seen from outside.
    m.subMeshes = {{0, 2, 3, 0, 3, 1,    // -z
                    4, 5, 7, 4, 7, 6,    // +z
                    0, 4, 6, 0, 6, 2,    // -x
                    1, 3, 7, 1, 7, 5,    // +x
                    0, 1, 5, 0, 5, 4,    // -y
                    2, 6, 7, 2, 7, 3}};  // +y
    return m;
}

// An octahedron split four ways per level and pushed out onto the unit sphere.
SliceMesh Sphere(int levels) {
    // Eight triangles become four times as many per level, so three levels give 512 and four give
    // 2048.
    SliceMesh m;
    m.positions = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    std::vector<uint32_t> tris = {0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4,
                                  2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5};
    for (int l = 0; l < levels; ++l) {
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> mid;
        auto midpoint = [&](uint32_t a, uint32_t b) {
            // Neighbouring triangles run along their common edge in opposite directions. Sorting
            // the ends gives both the same key, so they share one midpoint instead of each adding
            // a vertex.
            auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            m.positions.push_back(glm::normalize(m.positions[a] + m.positions[b]));
            return mid[key] = uint32_t(m.positions.size() - 1);
        };
        std::vector<uint32_t> next;
        for (size_t t = 0; t < tris.size(); t += 3) {
            uint32_t a = tris[t], b = tris[t + 1], c = tris[t + 2];
            uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            // Three corner triangles and the middle one, each wound like the triangle they
            // replace.
            next.insert(next.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
        }
        tris = std::move(next);
    }
    for (auto& p : m.positions) {
        // On a unit sphere around the origin, a point is also its own outward normal.
        m.normals.push_back(p);
        m.uvs.push_back({std::atan2(p.z, p.x), p.y});
    }
    m.subMeshes = {tris};
    return m;
}

// An L-shaped prism: a non-convex outline extruded along z, in two sub-meshes (sides, ends).
SliceMesh LShape() {
    // The outline runs counter-clockwise, which the winding of the sides below depends on. Its
    // area is 3 and the prism is 1 deep, so the volume is 3 as well.
    std::vector<glm::vec2> outline = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    SliceMesh m;
    for (float z : {0.0f, 1.0f})
        for (auto p : outline)
            m.positions.push_back({p.x, p.y, z});
    uint32_t n = uint32_t(outline.size());
    std::vector<uint32_t> sides, ends;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t j = (i + 1) % n;
        // Vertices 0 to 5 lie at z = 0 and 6 to 11 at z = 1, so adding n moves to the same corner
        // at the other end.
        sides.insert(sides.end(), {i, j, j + n, i, j + n, i + n});
    }
    std::vector<std::vector<uint32_t>> loop = {{0, 1, 2, 3, 4, 5}};
    // The triangles come back counter-clockwise, so they suit the +z end as they are, and the
    // other end swaps two corners to face the other way.
    for (auto& t : CapTriangulator::Triangulate(outline, loop)) {
        ends.insert(ends.end(), {t[0] + n, t[1] + n, t[2] + n});  // z = 1 faces +z
        ends.insert(ends.end(), {t[0], t[2], t[1]});              // z = 0 faces -z
    }
    m.subMeshes = {sides, ends};
    return m;
}

// Adds up the signed volumes of the tetrahedra between the origin and each triangle. For a closed
// mesh the parts outside cancel, wherever the origin lies. A mesh turned inside out gives a
// negative result, so a test for a positive volume also checks the winding.
double Volume(const SliceMesh& m) {
    double v = 0;
    for (auto& s : m.subMeshes)
        for (size_t t = 0; t < s.size(); t += 3) {
            glm::dvec3 a = m.positions[s[t]], b = m.positions[s[t + 1]], c = m.positions[s[t + 2]];
            v += glm::dot(a, glm::cross(b, c)) / 6.0;
        }
    return v;
}

// Every edge, with vertices welded by position, used once in each direction.
::testing::AssertionResult Watertight(const SliceMesh& m) {
    std::map<std::tuple<float, float, float>, int> weld;
    auto id = [&](uint32_t i) {
        auto p = m.positions[i] + glm::vec3(0.0f);
        // A position seen for the first time gets the next number, and a later one gets the number
        // already stored. Positions must match exactly, so both sides of a seam need the very same
        // floats. Caps have normals of their own and cannot share vertices with the sides, which
        // is why indices are not compared.
        return weld.emplace(std::make_tuple(p.x, p.y, p.z), int(weld.size())).first->second;
    };
    std::map<std::pair<int, int>, int> edges;
    for (auto& s : m.subMeshes)
        for (size_t t = 0; t < s.size(); t += 3)
            for (int e = 0; e < 3; ++e) {
                int a = id(s[t + e]), b = id(s[t + (e + 1) % 3]);
                if (a == b) return ::testing::AssertionFailure() << "a collapsed edge";
                ++edges[{a, b}];
            }
    // A missing reverse edge means a hole, and a count above one means doubled or wrongly turned
    // triangles. A mesh without triangles passes, so the cutting test also asks for a positive
    // volume.
    for (auto& [e, count] : edges) {
        auto back = edges.find({e.second, e.first});
        int reverse = back == edges.end() ? 0 : back->second;
        if (count != 1 || reverse != 1)
            return ::testing::AssertionFailure()
                   << "edge " << e.first << "-" << e.second << " used " << count << " times, "
                   << reverse << " backwards";
    }
    return ::testing::AssertionSuccess();
}

struct CutCase {
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture anything. The mesh is
    // built only when its test runs.
    SliceMesh (*make)();
    Plane plane;
};

class ClosedCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(ClosedCut, GivesTwoWatertightHalvesOfTheWholeVolume) {
    SliceMesh mesh = GetParam().make();
    // Checking the input first keeps a mistake in a builder from looking like a fault of the cut.
    ASSERT_TRUE(Watertight(mesh));
    MeshCut cut = MeshCutter::Cut(mesh, GetParam().plane);
    ASSERT_TRUE(cut.cut);
    EXPECT_TRUE(Watertight(cut.negative));
    EXPECT_TRUE(Watertight(cut.positive));
    // For CubeAcross the whole is 8: the plane at y = 0.3 leaves 2 * 2 * 1.3 = 5.2 on the negative
    // side and 2.8 on the positive.
    double whole = Volume(mesh), neg = Volume(cut.negative), pos = Volume(cut.positive);
    EXPECT_GT(neg, 0);
    EXPECT_GT(pos, 0);
    EXPECT_NEAR((neg + pos) / whole, 1.0, 1e-4);
    // Each half keeps the input's sub-meshes and adds its cap last.
    EXPECT_EQ(cut.negative.subMeshes.size(), mesh.subMeshes.size() + 1);
    EXPECT_FALSE(cut.negative.subMeshes.back().empty());
    EXPECT_FALSE(cut.positive.subMeshes.back().empty());
    for (auto& p : cut.negative.positions)
        EXPECT_LE(GetParam().plane.SignedDistance(p), 1e-5f);
    for (auto& p : cut.positive.positions)
        EXPECT_GE(GetParam().plane.SignedDistance(p), -1e-5f);
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ClosedCut,
    ::testing::Values(
        CutCase{"CubeAcross",
                [] {
                    return Cube({-1, -1, -1}, {1, 1, 1});
                },
                Plane::FromPointNormal({0, 0.3f, 0}, {0, 1, 0})},
        CutCase{"CubeSlanted",
                [] {
                    return Cube({-1, -1, -1}, {1, 1, 1});
                },
                Plane::FromPointNormal({0.2f, 0.1f, 0}, {1, 2, 0.5f})},
        // Through four corners: the plane meets vertices, not only edges.
        CutCase{"CubeDiagonal",
                [] {
                    // Corners 0, 3, 4 and 7 lie on the plane x = y, and the two z faces are
                    // already divided along 0-3 and 4-7. No triangle needs splitting, so the cap's
                    // outline has to come from existing edges and vertices.
                    return Cube({-1, -1, -1}, {1, 1, 1});
                },
                Plane::FromPointNormal({0, 0, 0}, {1, -1, 0})},
        CutCase{"Sphere", [] { return Sphere(4); },
                Plane::FromPointNormal({0, 0.25f, 0.1f}, {0.3f, 1, -0.2f})},
        // Across both arms: the cap is two separate outlines.
        CutCase{"LShapeBothArms", LShape, Plane::FromPointNormal({0.5f, 0.5f, 0.5f}, {1, 1, 0})},
        CutCase{"LShapeAlongArm", LShape, Plane::FromPointNormal({0, 1.5f, 0}, {0, 1, 0.2f})},
        // A non-convex cap outline: an L-shaped section.
        CutCase{"LShapeSection", LShape, Plane::FromPointNormal({0, 0, 0.4f}, {0.1f, 0.05f, 1})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshCutter, APieceCutAgainStaysWatertight) {
    // The sphere already has a ring of edges at y = 0, so this first plane runs along them.
    MeshCut first = MeshCutter::Cut(Sphere(3), Plane::FromPointNormal({0, 0, 0}, {0, 1, 0}));
    ASSERT_TRUE(first.cut);
    // The second plane crosses the first cap too, so that flat face must itself be sound enough to
    // be cut and closed again.
    MeshCut second =
        MeshCutter::Cut(first.positive, Plane::FromPointNormal({0.1f, 0.5f, 0}, {1, 0, 0.3f}));
    ASSERT_TRUE(second.cut);
    EXPECT_TRUE(Watertight(second.negative));
    EXPECT_TRUE(Watertight(second.positive));
    EXPECT_NEAR((Volume(second.negative) + Volume(second.positive)) / Volume(first.positive), 1.0,
                1e-4);
    // Three caps on the piece of the piece: one per cut plus the original surface.
    EXPECT_EQ(second.positive.subMeshes.size(), 3u);
}

TEST(MeshCutter, APlaneThatMissesOrOnlyTouchesCutsNothing) {
    SliceMesh cube = Cube({-1, -1, -1}, {1, 1, 1});
    EXPECT_FALSE(MeshCutter::Cut(cube, Plane::FromPointNormal({0, 2, 0}, {0, 1, 0})).cut);
    // The top face lies in the plane, but no corner is beyond it, so there is nothing to separate.
    EXPECT_FALSE(MeshCutter::Cut(cube, Plane::FromPointNormal({0, 1, 0}, {0, 1, 0})).cut);
    // A zero normal gives the plane no direction; the answer is no cut rather than an exception.
    // The empty mesh below is treated the same way.
    EXPECT_FALSE(MeshCutter::Cut(cube, Plane::FromPointNormal({0, 0, 0}, {0, 0, 0})).cut);
    EXPECT_FALSE(MeshCutter::Cut(SliceMesh{}, Plane::FromPointNormal({0, 0, 0}, {0, 1, 0})).cut);
}

TEST(MeshCutter, CarriesNormalsTextureCoordinatesAndColoursAcross) {
    SliceMesh sphere = Sphere(3);
    // Colour by height: red at the top, blue at the bottom.
    for (auto& p : sphere.positions)
        sphere.colors.push_back({(p.y + 1) / 2, 0, (1 - p.y) / 2, 1});
    MeshCut cut = MeshCutter::Cut(sphere, Plane::FromPointNormal({0, 0.2f, 0}, {0, 1, 0}));
    ASSERT_TRUE(cut.cut);
    ASSERT_EQ(cut.positive.normals.size(), cut.positive.positions.size());
    ASSERT_EQ(cut.positive.uvs.size(), cut.positive.positions.size());
    // The positive half lies above the plane, so its cap faces down, and its normals must be
    // exactly that and not blended from the sphere's.
    auto& cap = cut.positive.subMeshes.back();
    for (uint32_t i : cap)
        EXPECT_EQ(cut.positive.normals[i], glm::vec3(0, -1, 0));
    // Side vertices on the cut keep a normal close to the sphere's own there.
    for (auto& s : cut.positive.subMeshes[0]) {
        // A new vertex lies on a straight edge, slightly inside the sphere, so its position is
        // normalized before comparing. A dot product of 0.98 allows about 11 degrees between the
        // two.
        glm::vec3 p = cut.positive.positions[s];
        EXPECT_GT(glm::dot(glm::normalize(p), cut.positive.normals[s]), 0.98f);
    }
}

TEST(MeshCutter, RejectsMalformedMeshesWithAReason) {
    SliceMesh bad = Cube({0, 0, 0}, {1, 1, 1});
    // The cube's corners are 0 to 7, so 8 is the first index out of range. Three indices are added
    // to keep whole triangles, leaving the bad index as the only fault.
    bad.subMeshes[0].push_back(8);
    bad.subMeshes[0].push_back(0);
    bad.subMeshes[0].push_back(1);
    EXPECT_THROW(MeshCutter::Cut(bad, Plane::FromPointNormal({0, 0.5f, 0}, {0, 1, 0})),
                 std::invalid_argument);
    SliceMesh uneven = Cube({0, 0, 0}, {1, 1, 1});
    // Three normals for eight positions: a vertex list must be empty or match the positions in
    // length.
    uneven.normals.resize(3);
    EXPECT_THROW(MeshCutter::Cut(uneven, Plane::FromPointNormal({0, 0.5f, 0}, {0, 1, 0})),
                 std::invalid_argument);
}

struct FillCase {
    const char* name;
    std::vector<glm::vec2> points;
    std::vector<std::vector<uint32_t>> loops;
    // The expected areas are 4 * 4 - 2 * 2 = 12 for the square with its hole, and 4 - 1 = 3 for
    // the L.
    double area;
};

TEST(CapTriangulator, FillsOutlinesWithTrianglesTurningOneWay) {
    const FillCase cases[] = {
        {"square with a hole",
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {1, 3}, {3, 3}, {3, 1}},
         {{0, 1, 2, 3}, {4, 5, 6, 7}},
         12.0},
        // The reflex corner (1, 1) lies on the diagonal from (2, 0) to (0, 2).
        {"L whose corner sits on a diagonal",
         {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
         {{0, 1, 2, 3, 4, 5}},
         3.0},
    };
    for (const FillCase& c : cases) {
        auto& p = c.points;
        double area = 0;
        for (auto& t : CapTriangulator::Triangulate(p, c.loops)) {
            // Half the cross product is the signed area, positive for a counter-clockwise
            // triangle. Checking each sign matters because a triangle turned the other way could
            // cancel an overlap in the sum. Triangles of zero area are allowed.
            glm::vec2 e1 = p[t[1]] - p[t[0]], e2 = p[t[2]] - p[t[0]];
            float a = (e1.x * e2.y - e1.y * e2.x) / 2;
            EXPECT_GE(a, 0.0f) << c.name;
            area += a;
        }
        EXPECT_NEAR(area, c.area, 1e-5) << c.name;
    }
}

}  // namespace
}  // namespace engine
