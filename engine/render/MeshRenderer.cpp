/*
 * Gives MeshRenderer the common renderer description and makes it a component.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

void MeshRenderer::Describe(SchemaBuilder<MeshRenderer>& s) {
    DescribeCommon(s);
}

RAILLEAP_COMPONENT(MeshRenderer);

}  // namespace engine
