#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Schema.h"

namespace game {

// Which end-of-level screen is shown.
enum class EndScreen { Success = 0, Fail = 1 };

}  // namespace game

template <>
struct engine::EnumNames<game::EndScreen> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"Success", 0}, {"Fail", 1}}; }
};
