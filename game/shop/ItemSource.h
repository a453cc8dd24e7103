#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Schema.h"

namespace game {

// How a locked item is obtained: Shop and External with coins, Rewarded through an offer.
enum class ItemSource { Shop = 0, Rewarded = 1, External = 2 };

}  // namespace game

template <>
struct engine::EnumNames<game::ItemSource> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Shop", 0}, {"Rewarded", 1}, {"External", 2}};
    }
};
