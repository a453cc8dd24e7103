#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Schema.h"

namespace game {

// Which control hint the main menu plays.
enum class ControllerType { DragSideWays = 0, DragFourWays = 1, TapToStart = 2, HoldToPlay = 3 };
// Which variant of the level progress section play shows.
enum class GameType { Normal = 0, Race = 1, None = 2 };
// Kinds of interface button; declared with the others, used by nothing yet in the game.
enum class ButtonType { Rewarded = 0, Normal = 1 };

}  // namespace game

template <>
struct engine::EnumNames<game::ControllerType> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"DragSideWays", 0}, {"DragFourWays", 1}, {"TapToStart", 2}, {"HoldToPlay", 3}};
    }
};
template <>
struct engine::EnumNames<game::GameType> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Normal", 0}, {"Race", 1}, {"None", 2}};
    }
};
template <>
struct engine::EnumNames<game::ButtonType> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Rewarded", 0}, {"Normal", 1}};
    }
};
