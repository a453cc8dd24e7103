#include "engine/render/Renderer.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

void Renderer::Describe(SchemaBuilder<Renderer>& s) {
    s.Field<&Renderer::sharedMaterials>("materials");
}

Material* Renderer::material() {
    if (!_own) {
        if (sharedMaterials.empty() || !sharedMaterials.front()) return nullptr;
        _own = std::make_unique<Material>(*sharedMaterials.front());
    }
    return _own.get();
}

RAILLEAP_COMPONENT(Renderer);

}  // namespace engine
