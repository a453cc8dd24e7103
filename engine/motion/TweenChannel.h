#pragma once

#include <cstdint>

namespace engine {

// How a float, vector or rotation animation writes its value: through its setter, or
// straight into a channel of its target transform. One test tells the step the kind and
// the writer.
enum class TweenChannel : uint8_t {
    Float,          // a lerp through the node's FloatSetter
    Vector,         // a lerp through the value's setter
    LocalPosition,  // a lerp into the target transform's local position
    Turn,           // a slerp through the value's setter
    LocalRotation,  // a slerp into the target transform's local rotation
    Rotation,       // a slerp into its world rotation
};

}  // namespace engine
