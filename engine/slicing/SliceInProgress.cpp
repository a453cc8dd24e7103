/*
 * Tells whether a cut is running on an object; idle markers, such as those on copies, do not
 * count.
 */
#include "engine/slicing/SliceInProgress.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

bool SliceInProgress::IsOn(const GameObject& object) {
    for (auto* marker : object.GetComponents<SliceInProgress>())
        if (marker->_running) return true;
    return false;
}

RAILLEAP_COMPONENT(SliceInProgress);

}  // namespace engine
