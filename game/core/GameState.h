/*
 * Defines the states of play and the table that pairs their names with their numbers.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Schema.h"

namespace game {

// The state of play.
enum class GameState { MainMenu = 0, InGame = 1, DeadStage = 2, WinStage = 3, LevelMenu = 4 };

const char* ToString(GameState state);

}  // namespace game

template <>
struct engine::EnumNames<game::GameState> {
    // The numbers are written out again here, so they must change together with the enumerators.
    static std::vector<std::pair<std::string, int>> Get() {
        return {
            {"MainMenu", 0}, {"InGame", 1}, {"DeadStage", 2}, {"WinStage", 3}, {"LevelMenu", 4}};
    }
};
