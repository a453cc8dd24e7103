#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Schema.h"

namespace engine {

// How much of a picture is shown: all of it, a part from the left (horizontal), or a
// sector turning clockwise from the top (radial).
enum class FillMethod { None, Horizontal, Radial360 };

template <>
struct EnumNames<FillMethod> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"None", 0}, {"Horizontal", 1}, {"Radial360", 2}};
    }
};

}  // namespace engine
