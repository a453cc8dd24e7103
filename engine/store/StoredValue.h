#pragma once

#include <string>
#include <variant>

namespace engine {

// One entry of a key-value store, as the in-memory backends hold it.
using StoredValue = std::variant<int, std::string>;

}  // namespace engine
