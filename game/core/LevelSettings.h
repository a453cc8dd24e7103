#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/ui/Text.h"

namespace game {

// Sits on the root of a level template and tells the gameplay manager how many deaths the
// level allows, which label counts the people still waiting (its parent is the counter's
// holder) and how many times the level's coins are paid (the level's multiplier, the "x" of
// its success screen).
class LevelSettings : public engine::Behaviour {
  public:
    static constexpr int MaxDeaths = 100;

    int deathCount = 1;  // 1 to MaxDeaths
    engine::Ref<engine::Text> howManyText;
    float coinMultiplier = 1.0f;

    static void Describe(engine::SchemaBuilder<LevelSettings>& s);
};

}  // namespace game
