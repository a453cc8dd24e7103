/*
 * Finds equal vertices by turning each into a fixed array of floats, sorting indices by those
 * arrays' bytes and walking the runs of equal keys. The result has one entry per input vertex, and
 * an empty mesh gives an empty result.
 */
#include "engine/render/VertexGroups.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

namespace engine {
namespace {

using Key = std::array<float, 18>;

Key KeyOf(const Vertex& v, VertexKey kind) {
    Key k{v.position.x, v.position.y, v.position.z, v.joints.x,  v.joints.y,  v.joints.z,
          v.joints.w,   v.weights.x,  v.weights.y,  v.weights.z, v.weights.w, 0.0f,
          0.0f,         0.0f,         0.0f,         0.0f,        0.0f,        0.0f};
    // For Place these seven slots stay zero in each key, so normal and colour cannot tell two
    // vertices apart.
    if (kind == VertexKey::Facet) {
        k[11] = v.normal.x;
        k[12] = v.normal.y;
        k[13] = v.normal.z;
        k[14] = v.color.x;
        k[15] = v.color.y;
        k[16] = v.color.z;
        k[17] = v.color.w;
    }
    // Turns -0 into +0: they compare equal as floats but differ in the bytes that Before looks at.
    for (float& f : k)
        if (f == 0.0f) f = 0.0f;
    return k;
}

// A total order on the keys' bits, NaNs included, so equal bits sort together.
bool Before(const Key& a, const Key& b) {
    return std::memcmp(a.data(), b.data(), sizeof a) < 0;
}

}  // namespace

std::vector<uint32_t> GroupVertices(const std::vector<Vertex>& vertices, VertexKey kind) {
    std::vector<Key> keys(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        keys[i] = KeyOf(vertices[i], kind);
    std::vector<uint32_t> order(vertices.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return Before(keys[a], keys[b]); });
    std::vector<uint32_t> first(vertices.size());
    for (size_t k = 0; k < order.size();) {
        size_t end = k + 1;
        // The keys are sorted, so one that is not after the run's first key equals it. Keys A, B,
        // A give the result 0, 1, 0.
        while (end < order.size() && !Before(keys[order[k]], keys[order[end]]))
            ++end;
        for (size_t j = k; j < end; ++j)
            first[order[j]] = order[k];  // the lowest index of its group: the sort is stable
        k = end;
    }
    return first;
}

}  // namespace engine
