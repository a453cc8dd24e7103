#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// What the model generator builds: flat-shaded meshes with vertex colours, grouped by
// material, hung on a tree of named nodes.
namespace artgen {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
    int joint = 0;  // skinned meshes: the one joint that moves this vertex
    friend bool operator==(const Vertex&, const Vertex&) = default;
};

// One material's share of a mesh: an indexed triangle list.
struct Primitive {
    std::string material;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

// Triangles are added with their own face normal (flat shading); a vertex is shared only
// by faces of the same plane and colour.
class Mesh {
  public:
    std::string name;
    std::vector<Primitive> primitives;

    explicit Mesh(std::string meshName = "") : name(std::move(meshName)) {}

    // Later faces go to this material's primitive.
    void UseMaterial(const std::string& material);
    // Later vertices follow this joint of the model's skin.
    void UseJoint(int joint) { _joint = joint; }
    // Counter-clockwise seen from the front. A degenerate triangle is dropped.
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color);
    // With a colour per corner, for gradients.
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 ca, glm::vec4 cb, glm::vec4 cc);
    // A convex planar polygon, counter-clockwise seen from the front.
    void Polygon(const std::vector<glm::vec3>& points, glm::vec4 color);
    // As Polygon, but turned to face away from `inside` whatever the order of the points.
    void Face(std::vector<glm::vec3> points, glm::vec3 inside, glm::vec4 color);

    bool empty() const;

  private:
    Primitive& Current();
    uint32_t Add(const Vertex& v);
    size_t _current = 0;
    int _joint = 0;
};

struct Node {
    std::string name;
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    Mesh mesh;  // drawn when not empty
    std::vector<Node> children;

    explicit Node(std::string nodeName = "", glm::vec3 at = glm::vec3(0.0f))
        : name(std::move(nodeName)), translation(at), mesh(name) {}
    Node& Add(Node child) {
        children.push_back(std::move(child));
        return children.back();
    }
};

// A model file: its root nodes and the colours of its materials, by name, for viewers
// that read the file without the game's material files. A model with a skin has one
// skinned mesh, on the node named `skinnedNode`, whose vertices follow the nodes named in
// `joints` (vertex joint i is joints[i]); its vertices are in the model's own space.
struct Model {
    std::string fileName;  // "Person" writes Person.glb
    std::vector<Node> roots;
    std::vector<std::pair<std::string, glm::vec4>> materials;
    std::string skinnedNode;
    std::vector<std::string> joints;
};

// A model of one root node and no skin.
inline Model OneNodeModel(Node root, std::vector<std::pair<std::string, glm::vec4>> materials) {
    Model model;
    model.fileName = root.name;
    model.materials = std::move(materials);
    model.roots.push_back(std::move(root));
    return model;
}

}  // namespace artgen
