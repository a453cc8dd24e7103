#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace game {

// A test stack: stackCount + 1 copies of copyObj, each nested in the one before, at world
// heights 0, 0.15, 0.3... on the vertical axis through the origin.
class stacktest : public engine::Behaviour {
  public:
    int stackCount = 0;
    engine::Asset<engine::GameObject> copyObj;
    engine::Ref<engine::Transform> prevObj;  // the last copy made

    void Start() override;

    static void Describe(engine::SchemaBuilder<stacktest>& s);
};

}  // namespace game
