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
    // The same checks on the header alone, filling the sprite's size; its pixels are decoded
    // from the kept bytes when first asked for (Sprite::Pixels).
    static void OpenPng(std::string bytes, Sprite& sprite);
    // RGBA pixels of a PNG or JPEG (a model's picture), under the same bound; the Error names
    // the problem alone, for the caller to say which picture it is.
    static Sprite DecodePicture(std::string_view bytes);
};

}  // namespace engine
