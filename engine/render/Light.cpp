/*
 * Keeps a light listed in its scene's RenderWorld while it is enabled, and describes its colours
 * and intensity to the schema.
 */
#include "engine/render/Light.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void Light::Describe(SchemaBuilder<Light>& s) {
    s.Field<&Light::color>("color");
    s.Field<&Light::intensity>("intensity");
    s.Field<&Light::ambientColor>("ambientColor");
}

void Light::OnEnable() {
    // An object outside a scene has no world to join, so nothing happens.
    if (Scene* scene = gameObject().scene()) scene->System<RenderWorld>().Add(*this);
}

void Light::OnDisable() {
    if (Scene* scene = gameObject().scene()) scene->System<RenderWorld>().Remove(*this);
}

RAILLEAP_COMPONENT(Light);

}  // namespace engine
