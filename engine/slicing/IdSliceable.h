#pragma once

#include <functional>

#include "engine/slicing/Plane.h"
#include "engine/slicing/SliceResult.h"

namespace engine {

// An object cut at most once per slice id: a request carrying an id it has already seen is
// refused by the object itself.
class IdSliceable {
  public:
    virtual ~IdSliceable() = default;
    virtual void Slice(const Plane& plane, int sliceId,
                       std::function<void(const SliceResult&)> callback) = 0;
};

}  // namespace engine
