#include "engine/render/FacetWeld.h"

#include "engine/render/VertexGroups.h"

namespace engine {
namespace {

bool SameFace(const Vertex& a, const Vertex& b) {
    return a.normal == b.normal && a.color == b.color;
}

}  // namespace

FacetWeld WeldFacets(const Mesh& mesh, const std::vector<uint32_t>& indices) {
    FacetWeld out;
    const size_t count = mesh.vertices.size();
    if (indices.empty() || indices.size() % 3 != 0) return out;
    for (size_t i = 0; i < indices.size(); i += 3) {
        if (indices[i] >= count || indices[i + 1] >= count || indices[i + 2] >= count) return out;
        const Vertex& a = mesh.vertices[indices[i]];
        if (!SameFace(a, mesh.vertices[indices[i + 1]]) ||
            !SameFace(a, mesh.vertices[indices[i + 2]]))
            return out;
    }
    out.faceted = true;
    const std::vector<uint32_t> place = GroupVertices(mesh.vertices, VertexKey::Place);
    const std::vector<uint32_t> facet = GroupVertices(mesh.vertices, VertexKey::Facet);
    // By group: a vertex made at each place, and one with each face's values there.
    std::vector<uint32_t> anyAt(count, UINT32_MAX), faceAt(count, UINT32_MAX);
    auto add = [&](uint32_t i) {
        const auto index = uint32_t(out.vertices.size());
        out.vertices.push_back(mesh.vertices[i]);
        if (anyAt[place[i]] == UINT32_MAX) anyAt[place[i]] = index;
        if (faceAt[facet[i]] == UINT32_MAX) faceAt[facet[i]] = index;
        return index;
    };
    out.indices.reserve(indices.size());
    for (size_t i = 0; i < indices.size(); i += 3) {
        const uint32_t corner[3] = {indices[i], indices[i + 1], indices[i + 2]};
        // The face's corner: one already there with the face's values if any, so that a
        // quad's two triangles share it.
        int last = 2;
        for (int k = 0; k < 3; ++k)
            if (faceAt[facet[corner[k]]] != UINT32_MAX) {
                last = k;
                break;
            }
        const uint32_t face = faceAt[facet[corner[last]]] != UINT32_MAX
                                  ? faceAt[facet[corner[last]]]
                                  : add(corner[last]);
        // Turning the corners keeps the winding.
        for (int k : {(last + 1) % 3, (last + 2) % 3}) {
            const uint32_t c = corner[k];
            out.indices.push_back(anyAt[place[c]] != UINT32_MAX ? anyAt[place[c]] : add(c));
        }
        out.indices.push_back(face);
    }
    return out;
}

}  // namespace engine
