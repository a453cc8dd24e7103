#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Schema.h"

namespace engine {

// Something drawn with materials (a mesh, a sprite). The materials are shared resources;
// the first call of material() gives this renderer its own copy of the first one, so
// animating its colours changes no other renderer.
class Renderer : public Behaviour {
  public:
    std::vector<Asset<Material>> sharedMaterials;

    static void Describe(SchemaBuilder<Renderer>& s);

    // This renderer's own copy of its first material, made on first use; nullptr when it
    // has none. Valid as long as the renderer.
    Material* material();
    bool hasOwnMaterial() const { return _own != nullptr; }

  private:
    std::unique_ptr<Material> _own;
};

}  // namespace engine
