#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace engine {
class Text;
}

namespace game {

// Keeps a coin icon beside a label whose text changes (a price): the icon stands 110 pixels
// left of the label's centre, moved by half of where the label's first letter starts.
class CoinPositioner : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> snapToThis;

    static void Describe(engine::SchemaBuilder<CoinPositioner>& s);

    void UpdatePos();
    void Start() override;
};

}  // namespace game
