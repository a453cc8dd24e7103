#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Schema.h"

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

template <>
struct engine::EnumNames<game::RewardedContext> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"None", 0},
                {"ShopUnlock", 1},
                {"ClaimItem", 2},
                {"MultiplyCoin", 3},
                {"LoseBenefit", 4}};
    }
};
