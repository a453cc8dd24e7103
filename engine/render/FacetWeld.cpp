#include "engine/render/FacetWeld.h"

#include <cstring>
#include <unordered_map>

namespace engine {
namespace {

// Bytes of a vertex's fields that must agree, with -0 taken as 0.
template <size_t N>
struct Key {
    float values[N];
    bool operator==(const Key& o) const {
        return std::memcmp(values, o.values, sizeof values) == 0;
    }
};
template <size_t N>
struct KeyHash {
    size_t operator()(const Key<N>& k) const {
        size_t h = 1469598103934665603ull;
        const auto* bytes = reinterpret_cast<const unsigned char*>(k.values);
        for (size_t i = 0; i < sizeof k.values; ++i)
            h = (h ^ bytes[i]) * 1099511628211ull;
        return h;
    }
};
template <size_t N>
Key<N> Make(const float (&values)[N]) {
    Key<N> k;
    std::memcpy(k.values, values, sizeof values);
    for (float& f : k.values)
        if (f == 0.0f) f = 0.0f;
    return k;
}

// Where a corner is and how bones move it.
Key<11> Place(const Vertex& v) {
    const float f[11] = {v.position.x, v.position.y, v.position.z, v.joints.x,
                         v.joints.y,   v.joints.z,   v.joints.w,   v.weights.x,
                         v.weights.y,  v.weights.z,  v.weights.w};
    return Make(f);
}
// The same, with what the face takes from it.
Key<18> Facet(const Vertex& v) {
    const float f[18] = {v.position.x, v.position.y, v.position.z, v.joints.x,  v.joints.y,
                         v.joints.z,   v.joints.w,   v.weights.x,  v.weights.y, v.weights.z,
                         v.weights.w,  v.normal.x,   v.normal.y,   v.normal.z,  v.color.x,
                         v.color.y,    v.color.z,    v.color.w};
    return Make(f);
}

bool SameFace(const Vertex& a, const Vertex& b) {
    return a.normal == b.normal && a.color == b.color;
}

}  // namespace

FacetWeld WeldFacets(const Mesh& mesh, const std::vector<uint32_t>& indices) {
    FacetWeld out;
    if (indices.empty() || indices.size() % 3 != 0) return out;
    for (size_t i = 0; i < indices.size(); i += 3) {
        if (indices[i] >= mesh.vertices.size() || indices[i + 1] >= mesh.vertices.size() ||
            indices[i + 2] >= mesh.vertices.size())
            return out;
        const Vertex& a = mesh.vertices[indices[i]];
        if (!SameFace(a, mesh.vertices[indices[i + 1]]) ||
            !SameFace(a, mesh.vertices[indices[i + 2]]))
            return out;
    }
    out.faceted = true;
    std::unordered_map<Key<11>, uint32_t, KeyHash<11>> anyAt;   // a vertex at each place
    std::unordered_map<Key<18>, uint32_t, KeyHash<18>> faceAt;  // one with a face's values
    auto add = [&](const Vertex& v) {
        const auto index = uint32_t(out.vertices.size());
        out.vertices.push_back(v);
        anyAt.try_emplace(Place(v), index);
        faceAt.try_emplace(Facet(v), index);
        return index;
    };
    auto withFace = [&](const Vertex& v) {
        auto it = faceAt.find(Facet(v));
        return it != faceAt.end() ? it->second : add(v);
    };
    auto anyVertex = [&](const Vertex& v) {
        auto it = anyAt.find(Place(v));
        return it != anyAt.end() ? it->second : add(v);
    };
    out.indices.reserve(indices.size());
    for (size_t i = 0; i < indices.size(); i += 3) {
        const Vertex* corner[3] = {&mesh.vertices[indices[i]], &mesh.vertices[indices[i + 1]],
                                   &mesh.vertices[indices[i + 2]]};
        // The face's corner: one already there with the face's values if any, so that a
        // quad's two triangles share it.
        int last = 2;
        for (int k = 0; k < 3; ++k)
            if (faceAt.count(Facet(*corner[k]))) {
                last = k;
                break;
            }
        const uint32_t face = withFace(*corner[last]);
        // Turning the corners keeps the winding.
        out.indices.push_back(anyVertex(*corner[(last + 1) % 3]));
        out.indices.push_back(anyVertex(*corner[(last + 2) % 3]));
        out.indices.push_back(face);
    }
    return out;
}

}  // namespace engine
