/*
 * Turns a Model into a glTF scene in memory and saves it as one binary file. The Builder
 * constructor does the conversion in an order that matters: materials first, because meshes look
 * them up by name; then the node tree, which adds meshes and accessors and appends their bytes to
 * one shared buffer; last the skin, which needs the node indices and world matrices recorded
 * during the tree walk. Malformed input throws from the step that finds it, and WriteGlb turns the
 * exception into a line on stderr and a false result.
 */
#include "GlbWriter.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <stdexcept>

#include <tiny_gltf.h>
#include <glm/gtc/matrix_transform.hpp>

namespace artgen {
namespace {

// glTF's buffer view targets: vertex attributes use the first, triangle indices the second.
// AddView takes 0 for data that is neither, such as the inverse bind matrices.
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;

class Builder {
  public:
    explicit Builder(const Model& model)
        : _skinnedNode(model.skinnedNode), _joints(model.joints.size()) {
        _out.asset.version = "2.0";
        _out.asset.generator = "Rail Leap artgen";
        _out.buffers.emplace_back();
        for (const auto& [name, color] : model.materials) {
            tinygltf::Material mat;
            mat.name = name;
            mat.pbrMetallicRoughness.baseColorFactor = {color.r, color.g, color.b, color.a};
            mat.pbrMetallicRoughness.metallicFactor = 0.0;
            mat.pbrMetallicRoughness.roughnessFactor = 1.0;
            // Taken before the push, so the size is the slot this material is about to fill. If a
            // name comes twice, emplace keeps the first index and meshes go on using that one.
            _materials.emplace(name, static_cast<int>(_out.materials.size()));
            _out.materials.push_back(std::move(mat));
        }
        tinygltf::Scene scene;
        scene.name = model.fileName;
        for (const Node& root : model.roots)
            scene.nodes.push_back(AddNode(root, glm::mat4(1.0f)));
        _out.scenes.push_back(std::move(scene));
        _out.defaultScene = 0;
        if (!model.skinnedNode.empty()) AddSkin(model);
    }

    tinygltf::Model& result() { return _out; }

  private:
    // Appends the node and then its subtree, and returns the node's index. Each call pushes one
    // entry to _world and one to _out.nodes, both before visiting the children, so the two lists
    // share their indices.
    int AddNode(const Node& node, const glm::mat4& parentWorld) {
        if (node.name.empty()) throw std::runtime_error("a node has no name");
        // The current size is the index this node will get, since nothing adds another node before
        // the push below. Names must be unique because the skin finds its joints and its body by
        // name.
        if (!_nodeByName.emplace(node.name, static_cast<int>(_out.nodes.size())).second)
            throw std::runtime_error("two nodes are named " + node.name);
        // Read from the right, a point is scaled, then rotated, then moved, and only then taken
        // through the parent: the order glTF prescribes for a node's separate transform parts.
        const glm::mat4 world = parentWorld * glm::translate(glm::mat4(1.0f), node.translation) *
                                glm::mat4_cast(node.rotation) *
                                glm::scale(glm::mat4(1.0f), node.scale);
        _world.push_back(world);
        tinygltf::Node n;
        n.name = node.name;
        // Parts equal to the identity are left out; glTF assumes those same defaults when they are
        // absent.
        if (node.translation != glm::vec3(0.0f))
            n.translation = {node.translation.x, node.translation.y, node.translation.z};
        // glm's constructor takes w first, while glTF stores w last.
        if (node.rotation != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
            n.rotation = {node.rotation.x, node.rotation.y, node.rotation.z, node.rotation.w};
        if (node.scale != glm::vec3(1.0f)) n.scale = {node.scale.x, node.scale.y, node.scale.z};
        const bool skinned = node.name == _skinnedNode;
        if (!node.mesh.empty()) n.mesh = AddMesh(node.mesh, node.name, skinned);
        // Skin 0 does not exist yet. AddSkin adds it, as the only skin, once the whole tree is in
        // place.
        if (skinned) n.skin = 0;
        const int index = static_cast<int>(_out.nodes.size());
        _out.nodes.push_back(std::move(n));
        for (const Node& child : node.children) {
            const int c = AddNode(child, world);
            // Adding a child may reallocate _out.nodes, so the parent is reached by index; a
            // reference held across the recursion could dangle.
            _out.nodes[index].children.push_back(c);
        }
        return index;
    }

    void AddSkin(const Model& model) {
        auto body = _nodeByName.find(model.skinnedNode);
        // A node without a mesh keeps tinygltf's default mesh index of -1, so this catches a body
        // that is present but has nothing to draw.
        if (body == _nodeByName.end() || _out.nodes[body->second].mesh < 0)
            throw std::runtime_error("no skinned mesh on a node named " + model.skinnedNode);
        tinygltf::Skin skin;
        skin.name = model.skinnedNode;
        std::vector<float> inverseBind;
        for (const std::string& joint : model.joints) {
            auto it = _nodeByName.find(joint);
            if (it == _nodeByName.end()) throw std::runtime_error("no joint node " + joint);
            skin.joints.push_back(it->second);
            // Takes a vertex from model space into the joint's rest space. For a joint resting
            // unrotated at y = 0.42, a vertex at y = 0.50 comes out at 0.08 and so turns about the
            // joint, not about the origin.
            const glm::mat4 ibm = glm::inverse(_world[it->second]);
            // glm indexes by column first, which gives the column-major order glTF expects.
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r)
                    inverseBind.push_back(ibm[c][r]);
        }
        // glTF wants a common ancestor of the joints here, so the list has to begin with the root
        // joint, as the figure's does with Hips.
        skin.skeleton = skin.joints.empty() ? -1 : skin.joints[0];
        tinygltf::Accessor a;
        a.bufferView = AddView(inverseBind.data(), inverseBind.size() * sizeof(float), 0);
        a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        a.count = model.joints.size();
        a.type = TINYGLTF_TYPE_MAT4;
        _out.accessors.push_back(std::move(a));
        skin.inverseBindMatrices = static_cast<int>(_out.accessors.size() - 1);
        _out.skins.push_back(std::move(skin));
    }

    int AddMesh(const Mesh& mesh, const std::string& nodeName, bool skinned) {
        tinygltf::Mesh m;
        m.name = mesh.name.empty() ? nodeName : mesh.name;
        for (const Primitive& p : mesh.primitives) {
            // A material that was chosen but got no faces is skipped before the lookup, so it need
            // not be declared.
            if (p.indices.empty()) continue;
            auto mat = _materials.find(p.material);
            if (mat == _materials.end())
                throw std::runtime_error("mesh " + m.name + " uses the undeclared material " +
                                         p.material);
            tinygltf::Primitive prim;
            prim.mode = TINYGLTF_MODE_TRIANGLES;
            prim.material = mat->second;
            std::vector<float> pos, nrm, weights;
            std::vector<uint8_t> col, joints;
            // The bounds start inside out, so the first vertex sets both. glTF requires them on
            // POSITION.
            glm::vec3 lo(std::numeric_limits<float>::max()), hi(-lo);
            for (const Vertex& v : p.vertices) {
                pos.insert(pos.end(), {v.position.x, v.position.y, v.position.z});
                nrm.insert(nrm.end(), {v.normal.x, v.normal.y, v.normal.z});
                for (int c = 0; c < 4; ++c)
                    col.push_back(Byte(v.color[c]));
                // Joint indices are written as single bytes, hence the limit of 255. A skinned
                // mesh must also stay within the joint list: with nine joints, 8 passes and 9
                // throws.
                if (v.joint < 0 || v.joint > 255 || (skinned && size_t(v.joint) >= _joints))
                    throw std::runtime_error("mesh " + m.name + " has a vertex on no joint");
                joints.insert(joints.end(), {static_cast<uint8_t>(v.joint), 0, 0, 0});
                weights.insert(weights.end(), {1.0f, 0.0f, 0.0f, 0.0f});
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
            }
            const int count = static_cast<int>(p.vertices.size());
            prim.attributes["POSITION"] =
                AddAccessor(pos, count, TINYGLTF_TYPE_VEC3, {lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z});
            prim.attributes["NORMAL"] = AddAccessor(nrm, count, TINYGLTF_TYPE_VEC3, {}, {});
            prim.attributes["COLOR_0"] = AddBytes(col, count, true);
            // Unskinned meshes leave these two out, although the arrays were filled above.
            if (skinned) {
                prim.attributes["JOINTS_0"] = AddBytes(joints, count, false);
                prim.attributes["WEIGHTS_0"] =
                    AddAccessor(weights, count, TINYGLTF_TYPE_VEC4, {}, {});
            }
            prim.indices = AddIndices(p.indices, p.vertices.size());
            m.primitives.push_back(std::move(prim));
        }
        _out.meshes.push_back(std::move(m));
        return static_cast<int>(_out.meshes.size() - 1);
    }

    int AddView(const void* data, size_t bytes, int target) {
        std::vector<unsigned char>& buf = _out.buffers[0].data;
        // Starts each view on a 4-byte boundary, which the float and index data need. Three 16-bit
        // indices take 6 bytes, so the next view begins at 8 after two bytes of padding.
        while (buf.size() % 4 != 0)
            buf.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = buf.size();
        view.byteLength = bytes;
        if (target != 0) view.target = target;
        const auto* b = static_cast<const unsigned char*>(data);
        buf.insert(buf.end(), b, b + bytes);
        _out.bufferViews.push_back(view);
        return static_cast<int>(_out.bufferViews.size() - 1);
    }

    int AddAccessor(const std::vector<float>& values, int count, int type, std::vector<double> lo,
                    std::vector<double> hi) {
        tinygltf::Accessor a;
        a.bufferView = AddView(values.data(), values.size() * sizeof(float), kArrayBuffer);
        a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        a.count = static_cast<size_t>(count);
        a.type = type;
        a.minValues = std::move(lo);
        a.maxValues = std::move(hi);
        _out.accessors.push_back(std::move(a));
        return static_cast<int>(_out.accessors.size() - 1);
    }

    // Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. The clamp keeps values outside 0 to
    // 1 from overflowing the byte, and 1.0 gives 255.5, cut to 255.
    static uint8_t Byte(float v) {
        return static_cast<uint8_t>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }

    // Four bytes per vertex: colours (normalised) or joint indices.
    int AddBytes(const std::vector<uint8_t>& values, int count, bool normalized) {
        tinygltf::Accessor a;
        a.bufferView = AddView(values.data(), values.size(), kArrayBuffer);
        a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
        // Normalised bytes are read back as 0 to 1, which suits colours; joint indices must stay
        // whole numbers.
        a.normalized = normalized;
        a.count = static_cast<size_t>(count);
        a.type = TINYGLTF_TYPE_VEC4;
        _out.accessors.push_back(std::move(a));
        return static_cast<int>(_out.accessors.size() - 1);
    }

    int AddIndices(const std::vector<uint32_t>& indices, size_t vertexCount) {
        tinygltf::Accessor a;
        // With 65535 vertices the highest index is 65534, which still fits in 16 bits and avoids
        // 65535, a value glTF does not allow as a 16-bit index.
        if (vertexCount <= 0xffff) {
            std::vector<uint16_t> small(indices.begin(), indices.end());
            a.bufferView = AddView(small.data(), small.size() * 2, kElementArrayBuffer);
            a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
        } else {
            a.bufferView = AddView(indices.data(), indices.size() * 4, kElementArrayBuffer);
            a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
        }
        a.count = indices.size();
        a.type = TINYGLTF_TYPE_SCALAR;
        _out.accessors.push_back(std::move(a));
        return static_cast<int>(_out.accessors.size() - 1);
    }

    tinygltf::Model _out;
    std::map<std::string, int> _materials;
    std::map<std::string, int> _nodeByName;
    std::vector<glm::mat4> _world;  // per node: its transform in the model's space
    std::string _skinnedNode;
    size_t _joints = 0;
};

}  // namespace

bool WriteGlb(const Model& model, const std::string& path) {
    try {
        Builder builder(model);
        tinygltf::TinyGLTF writer;
        // The flags, in order: images not embedded, buffers embedded, no pretty printing, binary
        // output.
        if (!writer.WriteGltfSceneToFile(&builder.result(), path, false, true, false, true)) {
            std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
            return false;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s: %s\n", model.fileName.c_str(), e.what());
        return false;
    }
    return true;
}

}  // namespace artgen
