#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/MeshSource.h"

namespace engine {

// The meshes of assets that renderers draw, shared and kept for the program's life (or until
// Clear). Meshes made at run time stay with the renderers that hold them (MeshSource::built).
class MeshLibrary {
  public:
    // The mesh a source names: its built mesh, a primitive built once per size and segment
    // count, or a mesh of a glTF model, read on first use. nullptr when the source is empty, the
    // model is missing or has no mesh of that name; throws LoadError when the model file is
    // malformed.
    static std::shared_ptr<const Mesh> Find(const MeshSource& source);
    // Keeps the meshes of a model read elsewhere (the template importer), by mesh name.
    static void AddModel(const std::string& model, std::vector<std::shared_ptr<const Mesh>> meshes);
    static void Clear();
    // Primitives and model meshes held.
    static size_t MeshCount();
};

}  // namespace engine
