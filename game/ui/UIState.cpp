/*
 * Gives a UIState its text through the engine's enum lookup.
 */
#include "game/ui/UIState.h"

#include "engine/core/EnumText.h"

namespace game {

const char* ToString(UIState state) {
    return engine::EnumText(state);
}

}  // namespace game
