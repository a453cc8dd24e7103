// Lets templates come from glTF models: "Models/Figure" loads Models/Figure.glb (or .gltf)
// as a template whose objects are the model's nodes.
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/GltfReader.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {
namespace {

// Works in two passes: Build makes the objects for every root, then AddRenderers fills them,
// because a skin may name a joint that is built later than the node wearing it. The model and path
// are held by reference and must outlive the builder.
struct TreeBuilder {
    const GltfModel& model;
    const std::string& path;
    // Not owned: the tree that Build returns owns them. A node reached from no root stays null.
    std::vector<GameObject*> objects;  // per node

    std::unique_ptr<GameObject> Build(int index) {
        const GltfModel::Node& node = model.nodes[size_t(index)];
        auto go = std::make_unique<GameObject>(node.name);
        objects[size_t(index)] = go.get();
        go->transform().localPosition = node.position;
        go->transform().localRotation = node.rotation;
        go->transform().localScale = node.scale;
        for (int child : node.children)
            go->AddChild(Build(child));
        return go;
    }

    void AddRenderers() {
        for (size_t i = 0; i < model.nodes.size(); ++i) {
            const GltfModel::Node& node = model.nodes[i];
            if (node.mesh < 0 || !objects[i]) continue;
            Renderer* renderer = nullptr;
            if (node.skin >= 0) {
                auto* skinned = objects[i]->AddComponent<SkinnedMeshRenderer>();
                // A joint that was not built still gets a null entry, so the bones keep the
                // positions the skin gives them.
                for (int joint : model.skins[size_t(node.skin)])
                    skinned->bones.push_back(Ref<Transform>(
                        objects[size_t(joint)] ? &objects[size_t(joint)]->transform() : nullptr));
                renderer = skinned;
            } else {
                renderer = objects[i]->AddComponent<MeshRenderer>();
            }
            renderer->mesh.model = path;
            renderer->mesh.mesh = model.meshes[size_t(node.mesh)]->name;
            // A model's material named like one of the game's ("Materials/<name>") is drawn
            // with the game's; others keep the model's own colour.
            for (const std::string& name : model.partMaterials[size_t(node.mesh)]) {
                // The name is tested for being empty before any lookup, and a failed lookup adds
                // an empty entry so that later materials stay with their parts.
                std::string resource = "Materials/" + name;
                if (!name.empty() && Resources::IsValidPath(resource) &&
                    Resources::LoadMaterial(resource))
                    renderer->materials.push_back(Asset<Material>::Load(resource));
                else
                    renderer->materials.emplace_back();
            }
            // Only trailing empty entries go, since the list is by part: none, Stone, none becomes
            // none, Stone.
            while (!renderer->materials.empty() && !renderer->materials.back())
                renderer->materials.pop_back();
        }
    }
};

std::unique_ptr<GameObject> Import(const std::string& bytes, const std::string& path,
                                   const std::string& file) {
    GltfModel model = GltfReader::Read(bytes, file);
    // The list of meshes is copied, not moved, because AddRenderers still reads their names from
    // the model.
    MeshLibrary::AddModel(path, {model.meshes.begin(), model.meshes.end()});
    // "Models/Figure" gives "Figure". Without a slash, npos + 1 wraps to 0 and the whole path is
    // kept.
    std::string stem = path.substr(path.rfind('/') + 1);
    auto root = std::make_unique<GameObject>(stem);
    TreeBuilder b{model, path, std::vector<GameObject*>(model.nodes.size(), nullptr)};
    for (int r : model.roots)
        root->AddChild(b.Build(r));
    b.AddRenderers();
    return root;
}

// The constant exists for its initialiser, which registers Import for each glTF extension during
// static initialisation.
[[maybe_unused]] const bool registered = [] {
    for (const char* ext : GltfReader::kExtensions)
        Resources::RegisterTemplateImporter(ext, Import);
    return true;
}();

}  // namespace
}  // namespace engine
