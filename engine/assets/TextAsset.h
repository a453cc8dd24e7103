#pragma once

#include <string>

namespace engine {

// The UTF-8 contents of a .txt resource, as stored (a leading byte-order mark removed).
struct TextAsset {
    std::string name;  // the resource path it was loaded from
    std::string text;
};

}  // namespace engine
