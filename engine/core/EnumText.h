#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Schema.h"

namespace engine {

// The name of an enumeration's value, taken from its EnumNames (written once, for the data
// files too); "?" for a value without one. The text lives as long as the program.
template <class E>
const char* EnumText(E value) {
    static const std::vector<std::pair<std::string, int>> names = EnumNames<E>::Get();
    for (const auto& [name, number] : names)
        if (number == static_cast<int>(value)) return name.c_str();
    return "?";
}

}  // namespace engine
