#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Schema.h"

namespace engine {

// The shapes the renderer builds itself. Each fits a unit box centred on the origin before
// MeshSource::size scales it (see docs/resources.md, "Drawing").
enum class PrimitiveType { None, Box, Sphere, Capsule, Cylinder, HexPrism, Plane, Quad };

template <>
struct EnumNames<PrimitiveType> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"None", 0},     {"Box", 1},      {"Sphere", 2}, {"Capsule", 3},
                {"Cylinder", 4}, {"HexPrism", 5}, {"Plane", 6},  {"Quad", 7}};
    }
};

}  // namespace engine
