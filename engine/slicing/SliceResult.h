#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// The outcome of a slice operation: whether the object was cut and, when it was, the piece
// on each side of the plane (the object itself is destroyed at the end of that frame).
struct SliceResult {
    bool sliced = false;
    Ref<GameObject> negative;  // below the plane (against its normal)
    Ref<GameObject> positive;
};

}  // namespace engine
