/*
 * Signs the brain in with the scene's camera director while it is enabled. Signing out uses
 * FindSystem and accepts null, as there may be no director left to tell.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/CameraDirector.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

void CameraBrain::OnEnable() {
    if (Scene* scene = gameObject().scene()) scene->System<CameraDirector>().Add(*this);
}

void CameraBrain::OnDisable() {
    if (Scene* scene = gameObject().scene())
        if (auto* d = scene->FindSystem<CameraDirector>()) d->Remove(*this);
}

RAILLEAP_COMPONENT(CameraBrain);

}  // namespace engine
