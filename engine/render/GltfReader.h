#pragma once

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

// A glTF 2.0 model, binary (.glb) or JSON (.gltf), read into meshes and a node tree. Mesh
// names are the file's, or "#<index>" for an unnamed or repeated name; a node's name is the
// file's or "Node<index>".
struct GltfModel {
    struct Node {
        std::string name;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        int mesh = -1;  // into meshes
        int skin = -1;  // into skins
        std::vector<int> children;
    };
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<std::vector<std::string>> partMaterials;  // per mesh, per part: material name
    std::vector<Node> nodes;
    std::vector<int> roots;               // the default scene's nodes
    std::vector<std::vector<int>> skins;  // per skin: its joint nodes
};

class GltfReader {
  public:
    static constexpr int kMaxDepth = 128;  // nesting of nodes
    // A model's resource path names a file with one of these, looked for in this order.
    static constexpr std::array<const char*, 2> kExtensions{".glb", ".gltf"};

    // `file` is the model's root-relative name: its buffers and pictures are looked for
    // beside it (GltfInput). Throws LoadError naming file on anything it cannot use: not
    // glTF 2.0, an extension it requires that is not read, broken buffers, indices out of
    // range, positions that are not finite, a node that is its own ancestor. Triangle strips
    // and fans become lists; a base-colour picture goes on its part, with its uv transform
    // applied to the vertices' uv.
    static GltfModel Read(const std::string& bytes, const std::string& file);
};

}  // namespace engine
