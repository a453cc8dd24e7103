#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/ui/Text.h"

namespace game {

// Keeps a coin icon just left of a label's text: at the label's x plus half the left edge
// of its first character, less 110 pixels.
class CoinPositioner : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> snapToThis;

    void Start() override { UpdatePos(); }
    void UpdatePos();

    // The x of the first character's left edge on the label's first line, relative to the
    // label's position, as the interface lays it out (centred, 40 pixels); 0 without a font.
    static float FirstCharacterLeft(const engine::Text& label);

    static void Describe(engine::SchemaBuilder<CoinPositioner>& s);
};

}  // namespace game
