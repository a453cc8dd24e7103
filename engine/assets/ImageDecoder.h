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
    // A picture's width times height, checked before its pixels are decoded: a small file may
    // unpack to gigabytes. 4096 x 4096 pixels are 64 MiB of RGBA.
    static constexpr long long kMaxPixels = 4096LL * 4096LL;

    // RGBA pixels of a PNG file's bytes; throws Error for anything that is not a valid PNG
    // or that would decode to more than kMaxPixels.
    static Sprite DecodePng(std::string_view bytes);
};

}  // namespace engine
