/*
 * Copies mesh data between two layouts: the renderer's, with one record per vertex and one index
 * list divided into parts, and the cutter's, with one array per attribute and one index list per
 * sub-mesh. Vertices keep their order both ways, so index values are copied unchanged.
 */
#include "engine/slicing/MeshConversion.h"

#include <algorithm>

namespace engine {

SliceMesh MeshConversion::ToSliceMesh(const Mesh& mesh) {
    SliceMesh out;
    out.positions.reserve(mesh.vertices.size());
    out.normals.reserve(mesh.vertices.size());
    out.uvs.reserve(mesh.vertices.size());
    out.colors.reserve(mesh.vertices.size());
    for (auto& v : mesh.vertices) {
        out.positions.push_back(v.position);
        out.normals.push_back(v.normal);
        out.uvs.push_back(v.uv);
        out.colors.push_back(v.color);
    }
    for (auto& part : mesh.parts) {
        // Ranges are clamped to the index list: of 10 indices, a part at 6 with a count of 9 gets
        // 6 up to 10, and a part starting past the end becomes an empty sub-mesh, which keeps the
        // numbering.
        size_t first = std::min<size_t>(part.firstIndex, mesh.indices.size());
        size_t last = std::min<size_t>(first + part.indexCount, mesh.indices.size());
        out.subMeshes.emplace_back(mesh.indices.begin() + long(first),
                                   mesh.indices.begin() + long(last));
    }
    if (mesh.parts.empty()) out.subMeshes.push_back(mesh.indices);
    return out;
}

Mesh MeshConversion::ToRenderMesh(const SliceMesh& mesh, const Mesh& like,
                                  const std::string& name) {
    Mesh out;
    out.name = name;
    out.vertices.resize(mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        out.vertices[i].position = mesh.positions[i];
        // An attribute array may be empty; the vertex then keeps its default.
        if (i < mesh.normals.size()) out.vertices[i].normal = mesh.normals[i];
        if (i < mesh.uvs.size()) out.vertices[i].uv = mesh.uvs[i];
        if (i < mesh.colors.size()) out.vertices[i].color = mesh.colors[i];
    }
    for (size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        SubMesh part;
        part.firstIndex = uint32_t(out.indices.size());
        part.indexCount = uint32_t(mesh.subMeshes[s].size());
        if (s < like.parts.size())
            part.color = like.parts[s].color;
        else if (!like.parts.empty())
            part.color = like.parts[0].color;
        out.indices.insert(out.indices.end(), mesh.subMeshes[s].begin(), mesh.subMeshes[s].end());
        out.parts.push_back(part);
    }
    out.ComputeBounds();
    return out;
}

}  // namespace engine
