/*
 * Builds a chain of nested copies at start, with prevObj carrying the parent from one pass to the
 * next.
 */
#include "game/mechanics/stacktest.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"

namespace game {

void stacktest::Describe(engine::SchemaBuilder<stacktest>& s) {
    s.Field<&stacktest::stackCount>("stackCount");
    s.Field<&stacktest::copyObj>("copyObj");
}

void stacktest::Start() {
    const engine::GameObject* original = copyObj.get();
    if (!original) return;
    prevObj = &transform();
    // A count of 0 still makes one copy; a negative one makes none.
    for (int i = 0; i <= stackCount; ++i) {
        engine::GameObject* copy = engine::Instantiate(*original, prevObj.get());
        copy->transform().SetPosition({0.0f, float(i) * 0.15f, 0.0f});
        prevObj = &copy->transform();
    }
}

RAILLEAP_COMPONENT(stacktest);

}  // namespace game
