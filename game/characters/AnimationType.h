/*
 * Numbers the characters' animations and gives the engine's EnumNames the same names paired with
 * the same numbers.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Schema.h"

namespace game {

// The characters' animations.
enum class AnimationType {
    Idle = 0,
    Run = 1,
    Death = 2,
    Dance = 3,
    Jump = 4,
    IdleFirstGuy = 5,
    Climb = 6
};

const char* ToString(AnimationType type);

}  // namespace game

template <>
struct engine::EnumNames<game::AnimationType> {
    // This list is written by hand, so adding or renumbering an enumerator means changing it too,
    // and ToString for a new one.
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Idle", 0}, {"Run", 1},          {"Death", 2}, {"Dance", 3},
                {"Jump", 4}, {"IdleFirstGuy", 5}, {"Climb", 6}};
    }
};
