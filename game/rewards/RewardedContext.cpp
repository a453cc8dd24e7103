/*
 * Gives traces a rewarded context as text, through the engine's EnumText.
 */
#include "game/rewards/RewardedContext.h"

#include "engine/core/EnumText.h"

namespace game {

const char* ToString(RewardedContext context) {
    return engine::EnumText(context);
}

}  // namespace game
