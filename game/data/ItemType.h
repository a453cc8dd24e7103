#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Schema.h"

namespace game {

// The kinds of item; the numbers are stored with the player's items. Walks over every kind
// go in this order: hats, then skins.
enum class ItemType { Hat = 0, Skin = 1 };

}  // namespace game

template <>
struct engine::EnumNames<game::ItemType> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"Hat", 0}, {"Skin", 1}}; }
};
