/*
 * Splits a triangle mesh along a plane into two meshes and closes the openings. The input is
 * checked first, then each vertex is classed as negative, positive or on the plane, and each
 * triangle is clipped once for each half it belongs to. The halves collect their own vertices but
 * draw on one list of crossing points, so both get the same cut edge. Once all triangles are in,
 * each half looks for its open edges in the plane and has CapTriangulator fill them as an extra
 * last sub-mesh.
 */
#include "engine/slicing/MeshCutter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/slicing/CapTriangulator.h"

namespace engine {

namespace {

struct VertexData {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color;
};

// One key for both directions of an edge, with the smaller number in the upper 32 bits: (7, 3) and
// (3, 7) both give 3 * 2^32 + 7.
uint64_t EdgeKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}

// The exact bits of a position. Points weld only if they agree to the bit, so a crossing has to be
// computed the same way wherever it is needed.
struct PositionKey {
    uint32_t x, y, z;
    bool operator==(const PositionKey&) const = default;
};
// Mixes the hash so far into each further coordinate, so that the order of x, y and z matters. A
// collision costs only time, since the map still compares the keys.
struct PositionHash {
    size_t operator()(const PositionKey& k) const {
        uint64_t h = k.x * 0x9E3779B97F4A7C15ull;
        h ^= (k.y + 0x7F4A7C15ull + (h << 6) + (h >> 2)) * 0xBF58476D1CE4E5B9ull;
        h ^= (k.z + 0x94D049BBull + (h << 6) + (h >> 2)) * 0x94D049BB133111EBull;
        return size_t(h ^ (h >> 31));
    }
};
PositionKey KeyOf(glm::vec3 p) {
    p += glm::vec3(0.0f);  // -0 and +0 are one point
    PositionKey k;
    std::memcpy(&k.x, &p.x, 4);
    std::memcpy(&k.y, &p.y, 4);
    std::memcpy(&k.z, &p.z, 4);
    return k;
}

// A vertex of the output polygon of a clipped triangle: a source vertex or a crossing point.
struct Corner {
    bool crossing;
    uint32_t index;  // source vertex, or the crossing's slot
};

// Collects the mesh on one side of the plane. Source and Crossing may be called in any order; Cap
// comes once, after the last triangle, because it reads the finished index lists. The source mesh
// is held by reference and must outlive this object.
class Half {
  public:
    Half(const SliceMesh& source, size_t subMeshes, bool hasNormals, bool hasUvs, bool hasColors)
        : _source(source), _hasNormals(hasNormals), _hasUvs(hasUvs), _hasColors(hasColors) {
        // One more than the source has: the last is the cap's and stays empty until Cap runs.
        mesh.subMeshes.resize(subMeshes + 1);
    }

    SliceMesh mesh;

    // Copies source vertex i on first use and returns its number in this half. Later calls return
    // the same number, so triangles keep sharing vertices as they did in the source.
    uint32_t Source(uint32_t i, bool onPlane) {
        auto [it, fresh] = _fromSource.try_emplace(i, uint32_t(mesh.positions.size()));
        if (fresh) {
            Push({_source.positions[i], _hasNormals ? _source.normals[i] : glm::vec3(0.0f),
                  _hasUvs ? _source.uvs[i] : glm::vec2(0.0f),
                  _hasColors ? _source.colors[i] : glm::vec4(1.0f)});
            _onPlane.push_back(onPlane);
        }
        return it->second;
    }
    // The same for a crossing, known by its slot in the list both halves share. It lies in the
    // plane by the way it is made.
    uint32_t Crossing(uint32_t slot, const VertexData& v) {
        auto [it, fresh] = _fromCrossing.try_emplace(slot, uint32_t(mesh.positions.size()));
        if (fresh) {
            Push(v);
            _onPlane.push_back(true);
        }
        return it->second;
    }

    // Closes the cut: the open edges lying in the plane, walked backwards, are the outlines of
    // the cap, whose faces look along `capNormal`.
    void Cap(glm::vec3 capNormal) {
        size_t sideCount = mesh.positions.size();
        // Merges vertices at one position for the edge search. Seams hold several vertices at a
        // point, and without merging their edges would look open. firstOf leads from a merged
        // point back to one of its vertices.
        std::unordered_map<PositionKey, uint32_t, PositionHash> weld;
        std::vector<uint32_t> welded(sideCount);
        std::vector<uint32_t> firstOf;
        std::vector<bool> weldedOnPlane;
        for (size_t i = 0; i < sideCount; ++i) {
            auto [it, fresh] = weld.try_emplace(KeyOf(mesh.positions[i]), uint32_t(firstOf.size()));
            if (fresh) {
                firstOf.push_back(uint32_t(i));
                weldedOnPlane.push_back(false);
            }
            welded[i] = it->second;
            if (_onPlane[i]) weldedOnPlane[it->second] = true;
        }
        // Counts in-plane edges by direction. In a consistently turned surface a->b is met by the
        // neighbour's b->a; where the neighbour was cut away, nothing meets it.
        std::unordered_map<uint64_t, int> directed;
        auto dkey = [](uint32_t a, uint32_t b) { return (uint64_t(a) << 32) | b; };
        // Stops before the last sub-mesh, which is the cap itself.
        for (size_t s = 0; s + 1 < mesh.subMeshes.size(); ++s) {
            auto& idx = mesh.subMeshes[s];
            for (size_t t = 0; t + 2 < idx.size(); t += 3) {
                for (int e = 0; e < 3; ++e) {
                    uint32_t a = welded[idx[t + e]], b = welded[idx[t + (e + 1) % 3]];
                    if (a == b) continue;
                    if (weldedOnPlane[a] && weldedOnPlane[b]) ++directed[dkey(a, b)];
                }
            }
        }
        // Open edge a->b (more a->b than b->a) becomes cap edge b->a.
        std::unordered_map<uint32_t, std::vector<uint32_t>> next;
        for (auto& [key, count] : directed) {
            uint32_t a = uint32_t(key >> 32), b = uint32_t(key & 0xffffffffu);
            auto back = directed.find(dkey(b, a));
            // Two a->b against one b->a leave one open edge; seen from b->a the result is 1 - 2 =
            // -1, and the loop below adds nothing.
            int open = count - (back == directed.end() ? 0 : back->second);
            for (int k = 0; k < open; ++k)
                next[b].push_back(a);
        }
        if (next.empty()) return;
        std::vector<std::vector<uint32_t>> loops;
        // The walk below can add empty entries to next, so it goes by this list instead of
        // iterating over the map.
        std::vector<uint32_t> starts;
        for (auto& [from, to] : next)
            starts.push_back(from);
        std::sort(starts.begin(), starts.end());
        for (uint32_t start : starts) {
            while (!next[start].empty()) {
                std::vector<uint32_t> loop{start};
                uint32_t at = start;
                bool closed = false;
                // Each edge is removed as it is walked, so this ends: either back at start or at a
                // point with no edge left. A chain of the second kind is dropped.
                while (true) {
                    auto& outs = next[at];
                    if (outs.empty()) break;
                    uint32_t to = outs.back();
                    outs.pop_back();
                    if (to == start) {
                        closed = true;
                        break;
                    }
                    loop.push_back(to);
                    at = to;
                }
                if (closed && loop.size() >= 3) loops.push_back(std::move(loop));
            }
        }
        // The helper axis must not be near parallel to the normal, or the cross product has almost
        // no length to normalize. A normal of (1,0,0) picks (0,1,0), giving u = (0,0,-1) and v =
        // (0,1,0). As u x v is the normal, triangles that turn counter-clockwise in the flat view
        // face along it.
        glm::vec3 helper = std::abs(capNormal.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 u = glm::normalize(glm::cross(helper, capNormal));
        glm::vec3 v = glm::cross(capNormal, u);
        std::vector<glm::vec2> flat(firstOf.size());
        for (size_t w = 0; w < firstOf.size(); ++w) {
            glm::vec3 p = mesh.positions[firstOf[w]];
            flat[w] = {glm::dot(p, u), glm::dot(p, v)};
        }
        auto triangles = CapTriangulator::Triangulate(flat, loops);
        // The cap gets vertices of its own, one per merged point used, because its normals and
        // texture coordinates differ from those of the sides at the same positions.
        std::unordered_map<uint32_t, uint32_t> capVertex;
        auto& cap = mesh.subMeshes.back();
        for (auto& tri : triangles) {
            for (uint32_t w : tri) {
                auto [it, fresh] = capVertex.try_emplace(w, uint32_t(mesh.positions.size()));
                // The cap's look comes from its material alone.
                if (fresh) Push({mesh.positions[firstOf[w]], capNormal, flat[w], glm::vec4(1.0f)});
                cap.push_back(it->second);
            }
        }
    }

  private:
    // Skips attributes the source lacks, so each array here is either empty or as long as
    // positions.
    void Push(const VertexData& v) {
        mesh.positions.push_back(v.position);
        if (_hasNormals) mesh.normals.push_back(v.normal);
        if (_hasUvs) mesh.uvs.push_back(v.uv);
        if (_hasColors) mesh.colors.push_back(v.color);
    }

    const SliceMesh& _source;
    bool _hasNormals, _hasUvs, _hasColors;
    std::unordered_map<uint32_t, uint32_t> _fromSource;
    std::unordered_map<uint32_t, uint32_t> _fromCrossing;
    // One entry per vertex from Source or Crossing. The cap's vertices get none, so Cap reads it
    // only up to the count it starts with.
    std::vector<bool> _onPlane;
};

// Depends on the coordinates alone, not on vertex numbers, which differ on the two sides of a
// seam.
bool LessPosition(glm::vec3 a, glm::vec3 b) {
    return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
}

}  // namespace

// Throws std::invalid_argument if array sizes or indices do not fit together, and does so before
// looking at the plane. An invalid plane, an empty mesh or a mesh without triangle corners on both
// sides returns the result as first built.
MeshCut MeshCutter::Cut(const SliceMesh& mesh, const Plane& plane) {
    size_t n = mesh.positions.size();
    bool hasNormals = !mesh.normals.empty(), hasUvs = !mesh.uvs.empty();
    bool hasColors = !mesh.colors.empty();
    if (hasNormals && mesh.normals.size() != n)
        throw std::invalid_argument("mesh cut: " + std::to_string(mesh.normals.size()) +
                                    " normals for " + std::to_string(n) + " positions");
    if (hasUvs && mesh.uvs.size() != n)
        throw std::invalid_argument("mesh cut: " + std::to_string(mesh.uvs.size()) +
                                    " texture coordinates for " + std::to_string(n) + " positions");
    if (hasColors && mesh.colors.size() != n)
        throw std::invalid_argument("mesh cut: " + std::to_string(mesh.colors.size()) +
                                    " colours for " + std::to_string(n) + " positions");
    for (size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        if (mesh.subMeshes[s].size() % 3 != 0)
            throw std::invalid_argument("mesh cut: sub-mesh " + std::to_string(s) +
                                        " has an index count that is not a multiple of 3");
        for (uint32_t i : mesh.subMeshes[s])
            if (i >= n)
                throw std::invalid_argument("mesh cut: sub-mesh " + std::to_string(s) +
                                            " uses vertex " + std::to_string(i) + " of " +
                                            std::to_string(n));
    }
    MeshCut result;
    if (!plane.IsValid() || n == 0) return result;

    glm::vec3 lo = mesh.positions[0], hi = lo;
    for (auto& p : mesh.positions)
        lo = glm::min(lo, p), hi = glm::max(hi, p);
    // Vertices this near the plane count as lying on it, which avoids sliver triangles. The
    // distance grows with the mesh: a bounding box with a diagonal of 2 gives 2e-6.
    float eps = std::max(1e-6f * glm::length(hi - lo), 1e-9f);
    std::vector<float> d(n);
    std::vector<int8_t> side(n);
    for (size_t i = 0; i < n; ++i) {
        d[i] = plane.SignedDistance(mesh.positions[i]);
        side[i] = d[i] > eps ? 1 : (d[i] < -eps ? -1 : 0);
    }
    // Looks only at vertices that triangles use, so a stray vertex across the plane does not cause
    // a cut.
    bool anyNeg = false, anyPos = false;
    for (auto& s : mesh.subMeshes)
        for (uint32_t i : s)
            anyNeg |= side[i]<0, anyPos |= side[i]> 0;
    if (!anyNeg || !anyPos) return result;

    Half halves[2] = {Half(mesh, mesh.subMeshes.size(), hasNormals, hasUvs, hasColors),
                      Half(mesh, mesh.subMeshes.size(), hasNormals, hasUvs, hasColors)};
    std::vector<VertexData> crossings;
    std::unordered_map<uint64_t, uint32_t> crossingOfEdge;
    // Computed from the edge's ends in position order, so seams (one point, several vertices)
    // and both triangles beside the edge agree to the bit.
    auto crossing = [&](uint32_t a, uint32_t b) -> uint32_t {
        auto [it, fresh] = crossingOfEdge.try_emplace(EdgeKey(a, b), uint32_t(crossings.size()));
        if (fresh) {
            if (LessPosition(mesh.positions[b], mesh.positions[a])) std::swap(a, b);
            // The ends lie on opposite sides, so the divisor is not zero. With d[a] = -1 and d[b]
            // = 3, t is -1 / -4 = 0.25, a quarter of the way from a to b.
            float t = d[a] / (d[a] - d[b]);
            VertexData v;
            v.position = mesh.positions[a] + (mesh.positions[b] - mesh.positions[a]) * t;
            v.normal = hasNormals ? mesh.normals[a] + (mesh.normals[b] - mesh.normals[a]) * t
                                  : glm::vec3(0.0f);
            // A blend of two unit normals comes out shorter than one, and opposite normals can
            // cancel to zero, which cannot be normalized.
            if (glm::dot(v.normal, v.normal) > 0) v.normal = glm::normalize(v.normal);
            v.uv = hasUvs ? mesh.uvs[a] + (mesh.uvs[b] - mesh.uvs[a]) * t : glm::vec2(0.0f);
            v.color = hasColors ? mesh.colors[a] + (mesh.colors[b] - mesh.colors[a]) * t
                                : glm::vec4(1.0f);
            crossings.push_back(v);
        }
        return it->second;
    };

    for (size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        auto& idx = mesh.subMeshes[s];
        for (size_t t = 0; t < idx.size(); t += 3) {
            uint32_t v[3] = {idx[t], idx[t + 1], idx[t + 2]};
            int8_t sv[3] = {side[v[0]], side[v[1]], side[v[2]]};
            bool hasNeg = sv[0] < 0 || sv[1] < 0 || sv[2] < 0;
            bool hasPos = sv[0] > 0 || sv[1] > 0 || sv[2] > 0;
            for (int h = 0; h < 2; ++h) {
                int8_t keep = h == 0 ? -1 : 1;
                // A triangle lying in the plane goes to the positive half.
                if (!(h == 0 ? hasNeg : (hasPos || !hasNeg))) continue;
                // Clipping a triangle by one plane leaves at most four corners.
                Corner poly[4];
                int count = 0;
                // Goes round the triangle, keeping corners on this side or on the plane and adding
                // a crossing where an edge changes sides. Sides -1, 1, 1 give the negative half v0
                // and two crossings, and the positive half a crossing, v1, v2 and the other
                // crossing.
                for (int e = 0; e < 3; ++e) {
                    uint32_t a = v[e], b = v[(e + 1) % 3];
                    if (side[a] == keep || side[a] == 0) poly[count++] = {false, a};
                    if (side[a] * side[b] == -1) poly[count++] = {true, crossing(a, b)};
                }
                if (count < 3) continue;
                uint32_t out[4];
                for (int k = 0; k < count; ++k) {
                    out[k] = poly[k].crossing
                                 ? halves[h].Crossing(poly[k].index, crossings[poly[k].index])
                                 : halves[h].Source(poly[k].index, side[poly[k].index] == 0);
                }
                auto& dst = halves[h].mesh.subMeshes[s];
                // A fan from the first corner: four corners become 0 1 2 and 0 2 3, both turning
                // the way the source triangle does.
                for (int k = 1; k + 1 < count; ++k) {
                    dst.push_back(out[0]);
                    dst.push_back(out[k]);
                    dst.push_back(out[k + 1]);
                }
            }
        }
    }
    // Runs after all triangles are in, because an edge is open only if no later triangle matches
    // it. The two caps look in opposite directions.
    halves[0].Cap(plane.normal);
    halves[1].Cap(-plane.normal);
    result.cut = true;
    result.negative = std::move(halves[0].mesh);
    result.positive = std::move(halves[1].mesh);
    return result;
}

}  // namespace engine
