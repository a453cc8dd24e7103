#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/flow/Routine.h"
#include "engine/slicing/IdSliceable.h"
#include "engine/slicing/SliceableBase.h"

namespace game {

class Slicer;

// An object a blade cuts: at most once per slice id, no sooner than `delayBetweenSlices`
// after the last cut, and for `maxSliceCount` generations. The pieces fly apart, then shrink
// away and are destroyed some five seconds later.
class Sliceable : public engine::SliceableBase, public engine::IdSliceable {
  public:
    float delayBetweenSlices = 0.5f;
    int maxSliceCount = 3;
    int sliceId = 0;
    float lastSliceTime = 0.0f;
    glm::quat sliceQuaternion{0.0f, 0.0f, 0.0f, 0.0f};
    bool isNextSliceForced = false;
    int sliceCount = 0;

    void Start() override;

    void GetSlicedBy(Slicer& slicer);
    // The guarded request: refused (unless forced) for a repeated id, within the delay, or
    // while a cut of this object is running.
    void Slice(const engine::Plane& plane, int sliceId,
               std::function<void(const engine::SliceResult&)> callback) override;
    using engine::SliceableBase::Slice;

    // The point of the blade's cutting line nearest to this object's position.
    glm::vec3 GetCollisionPoint(const Slicer& slicer) const;

    static void Describe(engine::SchemaBuilder<Sliceable>& s);

  protected:
    engine::SliceData PrepareData(const engine::Plane& plane) override;
    void OnSliceFinished(const engine::SliceResult& result) override;

  private:
    float Now() const;
    engine::Routine CutSequence(engine::Ref<Slicer> slicer);
    void ProcessPiece(engine::GameObject& piece);
};

}  // namespace game
