/*
 * Gives a renderer its mesh and materials, and lists it in the scene's RenderWorld while enabled.
 * ResolveMesh looks the mesh up in MeshLibrary and remembers the result, failure included, until
 * the source changes. Entries in materials may be shared; GetMaterial puts a private copy in an
 * entry's place and keeps it in _own as well, so the two pointers being equal marks the entry as
 * this renderer's own.
 */
#include "engine/render/Renderer.h"

#include <exception>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void Renderer::Describe(SchemaBuilder<Renderer>& s) {
    DescribeCommon(s);
}

Material* Renderer::material() {
    if ((materials.empty() || !materials[0]) && !ResolveMesh()) return nullptr;
    return &GetMaterial(0);
}

// After GetMaterial(0) this is the private copy, which has taken the shared one's place.
const Material* Renderer::sharedMaterial() const {
    return materials.empty() ? nullptr : materials[0].get();
}

void Renderer::SetSharedMaterial(Asset<Material> material) {
    if (materials.empty()) materials.resize(1);
    materials[0] = std::move(material);
    // Lets go of the old copy, so the next GetMaterial copies the new material.
    if (!_own.empty()) _own[0].reset();
}

Material& Renderer::GetMaterial(size_t index) {
    if (materials.size() <= index) materials.resize(index + 1);
    if (_own.size() < materials.size()) _own.resize(materials.size());
    // The entry may have been replaced since the copy was made (a clone shares the copy of
    // its original, a skin swap sets a new one): copy again unless it is still ours.
    if (!_own[index] || materials[index].get() != _own[index].get()) {
        std::shared_ptr<Material> copy;
        if (const Material* shared = materials[index].get()) {
            copy = std::make_shared<Material>(*shared);
        } else {
            copy = std::make_shared<Material>();
            copy->shader = "Toon";
            // With no material to copy, the part's own mesh colour is kept.
            if (const Mesh* m = ResolveMesh(); m && index < m->parts.size())
                copy->SetColor("_Color", m->parts[index].color);
        }
        // Read before the entry is replaced, so the copy still carries the path of the asset it
        // came from.
        std::string path = materials[index].path();
        _own[index] = copy;
        materials[index] = Asset<Material>(std::move(path), std::move(copy));
    }
    return *_own[index];
}

bool Renderer::HasOwnMaterial(size_t index) const {
    return index < _own.size() && _own[index] && index < materials.size() &&
           materials[index].get() == _own[index].get();
}

const Material* Renderer::MaterialFor(size_t part) const {
    return part < materials.size() ? materials[part].get() : nullptr;
}

const Mesh* Renderer::ResolveMesh() const {
    if (_resolved && _resolvedFrom == mesh) return _resolved.get();
    // Without this a missing mesh would be searched for and logged again at every call.
    if (_failed && _resolvedFrom == mesh) return nullptr;
    // Set before the lookup, so a failure is remembered against the source that caused it.
    _resolvedFrom = mesh;
    _failed = false;
    try {
        _resolved = MeshLibrary::Find(mesh);
    } catch (const std::exception& e) {
        _resolved.reset();
        Log::Error(std::string("renderer on \"") + gameObject().path() + "\": " + e.what());
    }
    if (!_resolved) {
        _failed = true;
        // An empty source also counts as failed, but draws nothing by choice and is not logged
        // here.
        if (!mesh.IsEmpty())
            Log::Error("renderer on \"" + gameObject().path() + "\": no mesh \"" + mesh.mesh +
                       "\" in model \"" + mesh.model + "\"");
    }
    return _resolved.get();
}

void Renderer::OnEnable() {
    if (Scene* scene = gameObject().scene()) scene->System<RenderWorld>().Add(*this);
}

void Renderer::OnDisable() {
    if (Scene* scene = gameObject().scene()) scene->System<RenderWorld>().Remove(*this);
}

RAILLEAP_COMPONENT(Renderer);

}  // namespace engine
