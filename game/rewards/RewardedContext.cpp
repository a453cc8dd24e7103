/*
 * Maps each reason for a rewarded offer to a fixed string literal, so the caller has nothing to
 * free.
 */
#include "game/rewards/RewardedContext.h"

namespace game {

const char* ToString(RewardedContext context) {
    switch (context) {
        case RewardedContext::None:
            return "None";
        case RewardedContext::ShopUnlock:
            return "ShopUnlock";
        case RewardedContext::ClaimItem:
            return "ClaimItem";
        case RewardedContext::MultiplyCoin:
            return "MultiplyCoin";
        case RewardedContext::LoseBenefit:
            return "LoseBenefit";
    }
    // Reached only by a number that matches no enumerator.
    return "?";
}

}  // namespace game
