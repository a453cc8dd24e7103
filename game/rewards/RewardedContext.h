#pragma once

namespace game {

// What a rewarded offer was shown for.
enum class RewardedContext {
    None = 0,
    ShopUnlock = 1,
    ClaimItem = 2,
    MultiplyCoin = 3,
    LoseBenefit = 4
};

// The value's name, as traced.
const char* ToString(RewardedContext context);

}  // namespace game
