#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Color.h"

namespace engine {

// Geometry on the CPU side; the renderer uploads it once. Triangles, counter-clockwise
// when seen from outside.
struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};    // multiplied with the material's colour
    glm::vec4 joints{0.0f};   // skinned meshes: bone indices
    glm::vec4 weights{0.0f};  // and their weights, summing to 1
};

// How a picture continues past 0..1 along one of its texture coordinates.
enum class TextureWrap : uint8_t { Repeat, Clamp, Mirror };

// One part of a mesh, drawn with one material.
struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    Color color = Color::White();  // the part's own colour, used without a material
    // A picture multiplied with the colours, laid on by the vertices' uv (0, 0 is its top
    // left); none on most parts.
    std::shared_ptr<const Sprite> texture{};
    TextureWrap wrapU = TextureWrap::Repeat, wrapV = TextureWrap::Repeat;
    bool blocky = false;  // enlarged pixel by pixel rather than smoothed
};

// Meshes that are drawn are held by shared pointers: the renderer's GPU copy of a mesh
// watches its owner through weak_from_this and is dropped once the mesh is gone, so a new
// mesh made at a freed one's address is never drawn with the old one's buffers.
class Mesh : public std::enable_shared_from_this<Mesh> {
  public:
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> parts;
    std::vector<glm::mat4> inverseBindMatrices;  // skinned meshes, one per joint
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};

    bool isSkinned() const { return !inverseBindMatrices.empty(); }
    void ComputeBounds();
};

}  // namespace engine
