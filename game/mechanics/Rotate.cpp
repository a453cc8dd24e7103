/*
 * Adds a small turn to the object's local rotation on each update, scaled by the frame time.
 */
#include "game/mechanics/Rotate.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace game {

void Rotate::Describe(engine::SchemaBuilder<Rotate>& s) {
    s.Field<&Rotate::speed>("speed");
    s.Field<&Rotate::eulerAngles>("eulerAngles");
}

void Rotate::Update() {
    engine::Scene* scene = gameObject().scene();
    if (!scene) return;
    glm::vec3 step = eulerAngles * speed * scene->clock().deltaTime;
    if (step == glm::vec3(0.0f)) return;
    engine::Transform& t = transform();
    // Multiplying on the right turns about the object's own axes. With eulerAngles (0, 90, 0),
    // speed 2 and a 0.02 s frame the step is 3.6 degrees.
    t.localRotation = t.localRotation * engine::Transform::FromEuler(step);
}

RAILLEAP_COMPONENT(Rotate);

}  // namespace game
