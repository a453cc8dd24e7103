#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Schema.h"
#include "engine/render/PrimitiveType.h"

namespace engine {

// Which mesh a renderer draws: a primitive built to a size, or a mesh of a glTF model
// ("model" is its resource path, "mesh" the mesh's name in it). A model, when given, wins.
struct MeshSource {
    PrimitiveType primitive = PrimitiveType::None;
    glm::vec3 size{1.0f};
    int segments = 24;  // around the round primitives
    std::string model;
    std::string mesh;

    static void Describe(SchemaBuilder<MeshSource>& s);
    bool IsEmpty() const { return model.empty() && primitive == PrimitiveType::None; }
    friend bool operator==(const MeshSource&, const MeshSource&) = default;
};

}  // namespace engine
