/*
 * Lists the component in its scene's RenderWorld while it is enabled; an object without a scene is
 * skipped, and the schema gets no fields.
 */
#include "engine/render/OverInterface.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void OverInterface::Describe(SchemaBuilder<OverInterface>&) {}

void OverInterface::OnEnable() {
    if (Scene* scene = gameObject().scene()) scene->System<RenderWorld>().Add(*this);
}

void OverInterface::OnDisable() {
    if (Scene* scene = gameObject().scene()) scene->System<RenderWorld>().Remove(*this);
}

RAILLEAP_COMPONENT(OverInterface);

}  // namespace engine
