/*
 * Gives an animation type's text through the engine's enum conversion.
 */
#include "game/characters/AnimationType.h"

#include "engine/core/EnumText.h"

namespace game {

const char* ToString(AnimationType type) {
    return engine::EnumText(type);
}

}  // namespace game
