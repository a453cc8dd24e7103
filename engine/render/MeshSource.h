#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "engine/core/Schema.h"
#include "engine/render/PrimitiveType.h"

namespace engine {

class Mesh;

// Which mesh a renderer draws: a primitive built to a size, or a mesh of a glTF model
// ("model" is its resource path, "mesh" the mesh's name in it). A model, when given, wins.
// A mesh made while the game runs (a sliced piece) is held in `built`, which wins over both:
// it is not a schema field, but copies of the renderer share it, and it is freed with the
// last renderer that holds it.
struct MeshSource {
    PrimitiveType primitive = PrimitiveType::None;
    glm::vec3 size{1.0f};
    int segments = 24;  // around the round primitives
    std::string model;
    std::string mesh;
    std::shared_ptr<const Mesh> built;

    static void Describe(SchemaBuilder<MeshSource>& s);
    bool IsEmpty() const { return !built && model.empty() && primitive == PrimitiveType::None; }
    friend bool operator==(const MeshSource&, const MeshSource&) = default;
};

}  // namespace engine
