#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Schema.h"

namespace game {

// An item's rarity: it sets the price and the label colour.
enum class ItemQuality { Legendary = 0, Epic = 1, Rare = 2, Common = 3 };

}  // namespace game

template <>
struct engine::EnumNames<game::ItemQuality> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Legendary", 0}, {"Epic", 1}, {"Rare", 2}, {"Common", 3}};
    }
};
