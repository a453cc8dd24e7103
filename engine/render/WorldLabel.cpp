/*
 * Adds the label to the RenderWorld of its object's scene when it is enabled and takes it out when
 * it is disabled; without a scene, neither does anything.
 */
#include "engine/render/WorldLabel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void WorldLabel::Describe(SchemaBuilder<WorldLabel>&) {}

void WorldLabel::OnEnable() {
    if (Scene* scene = gameObject().scene()) scene->System<RenderWorld>().Add(*this);
}

void WorldLabel::OnDisable() {
    if (Scene* scene = gameObject().scene()) scene->System<RenderWorld>().Remove(*this);
}

RAILLEAP_COMPONENT(WorldLabel);

}  // namespace engine
