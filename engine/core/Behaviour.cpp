/*
 * Turns changes of the enabled flag and of the hierarchy into OnEnable and OnDisable calls. Both
 * paths end in Refresh, which compares the new state with the cached one and acts only on a flip.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

void Behaviour::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    Refresh();
}

void Behaviour::HierarchyActiveChanged() {
    Refresh();
}

void Behaviour::Refresh() {
    if (!hasGameObject()) return;  // not attached yet: the flag alone is set
    const GameObject& go = gameObject();
    bool runs =
        _enabled && isAwake() && !isDestroying() && go.scene() != nullptr && go.activeInHierarchy();
    if (runs == _runs) return;
    // The flags are set before the callbacks, so code called from them already sees the new state.
    _runs = runs;
    _ticking = runs && _started;
    if (runs) {
        // Start is queued only once, even if the behaviour is switched off and on before it runs.
        if (!_started && !_inStartQueue) go.scene()->QueueStart(*this);
        OnEnable();
    } else {
        OnDisable();
    }
}

}  // namespace engine
