/*
 * Caches meshes in two process-wide maps, one for primitives keyed by shape, size and segments,
 * the other for models keyed by path and then mesh name. Find fills either on a miss and returns
 * the stored pointer after that, so equal sources share one mesh. Models come in through AddModel,
 * whether Find read the file or a caller did.
 */
#include "engine/render/MeshLibrary.h"

#include <map>
#include <tuple>

#include "engine/assets/Resources.h"
#include "engine/render/GltfReader.h"
#include "engine/render/Primitives.h"

namespace engine {
namespace {

using PrimitiveKey = std::tuple<int, float, float, float, int>;

struct Library {
    std::map<PrimitiveKey, std::shared_ptr<const Mesh>> primitives;
    std::map<std::string, std::map<std::string, std::shared_ptr<const Mesh>>> models;
};

// Never deleted, so the maps stay usable even while other statics are destroyed at exit.
Library& library() {
    static Library* l = new Library;
    return *l;
}

}  // namespace

std::shared_ptr<const Mesh> MeshLibrary::Find(const MeshSource& source) {
    if (source.built) return source.built;
    Library& lib = library();
    if (!source.model.empty()) {
        auto model = lib.models.find(source.model);
        if (model == lib.models.end()) {
            std::optional<std::filesystem::path> file;
            std::string name;
            for (const char* ext : GltfReader::kExtensions)
                if (!file && (file = Resources::Locate(source.model, ext)))
                    name = source.model + ext;
            // Nothing is stored for a missing file, so the next Find asks Resources again.
            if (!file) return nullptr;
            GltfModel read = GltfReader::Read(Resources::ReadBytes(*file, name), name);
            AddModel(source.model, {read.meshes.begin(), read.meshes.end()});
            // AddModel makes an entry even for a model with no meshes, so this finds one and the
            // file is not read again.
            model = lib.models.find(source.model);
        }
        auto mesh = model->second.find(source.mesh);
        return mesh == model->second.end() ? nullptr : mesh->second;
    }
    if (source.primitive == PrimitiveType::None) return nullptr;
    PrimitiveKey key{int(source.primitive), source.size.x, source.size.y, source.size.z,
                     source.segments};
    auto& slot = lib.primitives[key];
    if (!slot)
        slot = std::make_shared<const Mesh>(
            Primitives::Build(source.primitive, source.size, source.segments));
    return slot;
}

void MeshLibrary::AddModel(const std::string& model,
                           std::vector<std::shared_ptr<const Mesh>> meshes) {
    auto& byName = library().models[model];
    byName.clear();
    // Of two meshes with the same name, the later one stays.
    for (auto& m : meshes)
        byName[m->name] = std::move(m);
}

void MeshLibrary::Clear() {
    library().primitives.clear();
    library().models.clear();
}

size_t MeshLibrary::MeshCount() {
    size_t n = library().primitives.size();
    for (auto& [name, meshes] : library().models)
        n += meshes.size();
    return n;
}

}  // namespace engine
