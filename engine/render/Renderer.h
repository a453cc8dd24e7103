#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Schema.h"
#include "engine/render/MeshSource.h"

namespace engine {

class Mesh;
class SkinnedMeshRenderer;

// Draws a mesh with one material per part of it (a glTF mesh's primitives; primitives have
// one part). A missing material, or an empty entry, draws the part with the mesh's own
// colour; without a mesh it draws nothing (it still holds materials that code animates).
// Materials are shared between renderers until one is changed through material(): then
// this renderer takes its own copy, and the shared one stays as it was.
class Renderer : public Behaviour {
  public:
    MeshSource mesh;
    std::vector<Asset<Material>> materials;

    // The first material as loaded or set; nullptr when there is none.
    const Material* sharedMaterial() const;
    // Sets the first material for this renderer (a skin's material), dropping its own copy.
    void SetSharedMaterial(Asset<Material> material);
    static void Describe(SchemaBuilder<Renderer>& s);

    // This renderer's own copy of material `index`, made on first use; a missing entry becomes
    // a new material with the toon shader in the part's colour. Stays valid while the renderer
    // lives and the entry is not replaced.
    Material& GetMaterial(size_t index);
    // The own copy of the first material; nullptr when the renderer has neither a material
    // nor a mesh to take a colour from.
    Material* material();
    bool HasOwnMaterial(size_t index) const;
    bool hasOwnMaterial() const { return HasOwnMaterial(0); }

    // The material a part is drawn with, or nullptr for the mesh's own colour.
    const Material* MaterialFor(size_t part) const;
    // The mesh that `mesh` names, built or loaded on first use; nullptr when there is none
    // (an error is logged once).
    const Mesh* ResolveMesh() const;

    void OnEnable() override;
    void OnDisable() override;
    // The renderer as a skinned one, else nullptr: asked of every renderer every frame, where
    // a dynamic_cast costs more than the rest of the question.
    virtual const SkinnedMeshRenderer* AsSkinned() const { return nullptr; }

  protected:
    static void DescribeCommon(auto& s) {
        s.template Field<&Renderer::mesh>("mesh");
        s.template Field<&Renderer::materials>("materials");
    }

  private:
    std::vector<std::shared_ptr<Material>> _own;  // runtime: the copies made by GetMaterial
    mutable std::shared_ptr<const Mesh> _resolved;
    mutable MeshSource _resolvedFrom;
    mutable bool _failed = false;
};

}  // namespace engine
