/*
 * Defines the interface states, with their numbers, and the name table that the engine's schema
 * code can look up through EnumNames.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Schema.h"

namespace game {

// The state the interface has settled in.
enum class UIState {
    Preload = 0,
    MainMenu = 1,
    InGame = 2,
    FailLevel = 3,
    SuccessLevel = 4,
    LevelMenu = 5
};

const char* ToString(UIState state);

}  // namespace game

// Names and numbers repeat the enum by hand, so a new state must be added here and in ToString
// too.
template <>
struct engine::EnumNames<game::UIState> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Preload", 0},   {"MainMenu", 1},     {"InGame", 2},
                {"FailLevel", 3}, {"SuccessLevel", 4}, {"LevelMenu", 5}};
    }
};
