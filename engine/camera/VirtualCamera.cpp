#include "engine/camera/VirtualCamera.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/CameraDirector.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

long long& nextSerial() {
    static long long serial = 0;
    return serial;
}

}  // namespace

void VirtualCamera::Describe(SchemaBuilder<VirtualCamera>& s) {
    s.Field<&VirtualCamera::priority>("priority");
    s.Field<&VirtualCamera::follow>("follow");
    s.Field<&VirtualCamera::lookAt>("lookAt");
    s.Field<&VirtualCamera::followOffset>("followOffset");
}

void VirtualCamera::OnEnable() {
    _activationSerial = ++nextSerial();
    if (Scene* scene = gameObject().scene()) scene->System<CameraDirector>().Add(*this);
}

void VirtualCamera::OnDisable() {
    if (Scene* scene = gameObject().scene())
        if (auto* d = scene->FindSystem<CameraDirector>()) d->Remove(*this);
}

void VirtualCamera::PlaceOnTargets() {
    Transform& t = transform();
    if (Transform* f = follow.get()) t.SetPosition(f->position() + followOffset);
    if (Transform* target = lookAt.get()) {
        glm::vec3 dir = target->position() - t.position();
        if (glm::dot(dir, dir) > 1e-12f) {
            glm::vec3 forward = glm::normalize(dir);
            // World up says nothing about the roll of a camera looking straight up or down;
            // tilting from its present forward (or keeping its up, once it already looks that
            // way) keeps its heading.
            glm::vec3 up(0, 1, 0);
            if (std::abs(forward.y) > 0.9999f) {
                if (std::abs(glm::dot(forward, t.forward())) > 0.9999f)
                    up = t.up();
                else
                    up = forward.y < 0.0f ? t.forward() : -t.forward();
            }
            // Our forward is +z, so the left-handed look rotation is the one that fits.
            t.SetRotation(glm::quatLookAtLH(forward, up));
        }
    }
}

RAILLEAP_COMPONENT(VirtualCamera);

}  // namespace engine
