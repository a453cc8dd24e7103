#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Schema.h"

namespace game {

// Which camera view a level asks for.
enum class CameraState { Default = 0, Win = 1, Lose = 2 };

}  // namespace game

template <>
struct engine::EnumNames<game::CameraState> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Default", 0}, {"Win", 1}, {"Lose", 2}};
    }
};
