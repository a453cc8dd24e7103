/*
 * Keeps weak lists of the enabled cameras and brains, and once a frame copies the winning camera's
 * pose to the brains. CameraStep prunes dead entries, places the cameras, picks one through Live
 * and only then writes the brains, so they get this frame's pose.
 */
#include "engine/camera/CameraDirector.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    if (std::find(list.begin(), list.end(), Ref<T>(&item)) == list.end())
        list.push_back(Ref<T>(&item));
}

template <class T>
void RemoveAndPrune(std::vector<Ref<T>>& list, T* item) {
    // With a null item this removes only the dead references.
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == item; });
}

}  // namespace

void CameraDirector::Add(VirtualCamera& camera) {
    AddOnce(_cameras, camera);
}
void CameraDirector::Remove(VirtualCamera& camera) {
    RemoveAndPrune(_cameras, &camera);
}
void CameraDirector::Add(CameraBrain& brain) {
    AddOnce(_brains, brain);
}
void CameraDirector::Remove(CameraBrain& brain) {
    RemoveAndPrune(_brains, &brain);
}

VirtualCamera* CameraDirector::Live() const {
    VirtualCamera* best = nullptr;
    for (const auto& ref : _cameras) {
        VirtualCamera* cam = ref.get();
        if (!cam || !cam->isActiveAndEnabled()) continue;
        // Priorities 10, 20, 20 with serials 3, 1, 2 pick the last camera: it ties on priority and
        // has the higher serial.
        if (!best || cam->priority > best->priority ||
            (cam->priority == best->priority && cam->activationSerial() > best->activationSerial()))
            best = cam;
    }
    return best;
}

void CameraDirector::CameraStep() {
    // The loops below dereference each entry without a check, so the dead ones must go first.
    RemoveAndPrune<VirtualCamera>(_cameras, nullptr);
    RemoveAndPrune<CameraBrain>(_brains, nullptr);
    for (const auto& ref : _cameras)
        if (ref->isActiveAndEnabled()) ref->PlaceOnTargets();
    VirtualCamera* live = Live();
    if (!live) return;
    for (const auto& ref : _brains) {
        CameraBrain& b = *ref;
        if (!b.isActiveAndEnabled()) continue;
        b.transform().SetPosition(live->transform().position());
        b.transform().SetRotation(live->transform().rotation());
        b.liveCamera = Ref<VirtualCamera>(live);
    }
}

}  // namespace engine
