#pragma once

#include <memory>

#include "engine/slicing/Plane.h"
#include "engine/slicing/SliceComponentManager.h"

namespace engine {

// What an object hands the slice operation: the cutting plane (world space) and the manager
// of the colliders to split.
struct SliceData {
    Plane plane;
    std::shared_ptr<SliceComponentManager> componentManager;
};

}  // namespace engine
