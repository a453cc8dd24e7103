#pragma once

#include <cstdint>

namespace engine {

// How a looping animation starts its next loop.
enum class LoopType : uint8_t {
    Restart,  // from the start values again
    Yoyo,     // back to the start values, then forwards again
};

}  // namespace engine
