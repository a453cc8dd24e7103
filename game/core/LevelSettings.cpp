/*
 * Describes the death allowance, counter label and coin multiplier to the engine's schema by name
 * and registers the component.
 */
#include "game/core/LevelSettings.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

void LevelSettings::Describe(engine::SchemaBuilder<LevelSettings>& s) {
    s.Field<&LevelSettings::deathCount>("deathCount");
    s.Field<&LevelSettings::howManyText>("howManyText");
    s.Field<&LevelSettings::coinMultiplier>("coinMultiplier");
}

RAILLEAP_COMPONENT(LevelSettings);

}  // namespace game
