/*
 * Gives the text of a play state through the engine's enum lookup.
 */
#include "game/core/GameState.h"

#include "engine/core/EnumText.h"

namespace game {

const char* ToString(GameState state) {
    return engine::EnumText(state);
}

}  // namespace game
