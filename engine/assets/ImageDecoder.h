#pragma once

#include <stdexcept>
#include <string_view>

#include "engine/assets/Sprite.h"

namespace engine {

class ImageDecoder {
  public:
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    // RGBA pixels of a PNG file's bytes; throws Error for anything that is not a valid PNG.
    static Sprite DecodePng(std::string_view bytes);
};

}  // namespace engine
