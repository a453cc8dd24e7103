#pragma once

#include <functional>

#include "engine/assets/Asset.h"
#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Schema.h"
#include "engine/slicing/Plane.h"
#include "engine/slicing/SliceData.h"
#include "engine/slicing/SliceResult.h"

namespace engine {

// An object that the slice operation can cut in two. Slice asks PrepareData for the plane and
// the colliders, cuts every mesh renderer of the object and its descendants (each sub-mesh,
// with normals and texture coordinates) and closes each cut with a cap drawn with
// `capMaterial` (or, without one, the first material of that renderer). Each piece is a copy of
// the object (with every component, this one included) at the same place; the object is
// destroyed at the end of the frame. OnSliceFinished, then the callback, hear the outcome.
// Nothing is cut when the plane misses every mesh or is invalid (a zero normal), or when a
// mesh is skinned. The cut is computed within the call; SliceInProgress marks it meanwhile.
class SliceableBase : public Behaviour {
  public:
    Asset<Material> capMaterial;

    void Slice(const Plane& plane, std::function<void(const SliceResult&)> callback = {});

  protected:
    // The plane and the colliders to split; by default every collider of the object and its
    // descendants.
    virtual SliceData PrepareData(const Plane& plane);
    virtual void OnSliceFinished(const SliceResult& /*result*/) {}

    static void DescribeBase(auto& s) {
        s.template Field<&SliceableBase::capMaterial>("capMaterial");
    }
};

}  // namespace engine
