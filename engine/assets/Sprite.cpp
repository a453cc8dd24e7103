/*
 * Puts off decoding a picture until Pixels is first called, then keeps the outcome, even an empty
 * one.
 */
#include "engine/assets/Sprite.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

const std::vector<uint8_t>& Sprite::Pixels() const {
    if (!_decode) return pixels;
    // Taken out before it runs, so a decoder that throws is not tried again.
    const auto decode = std::move(_decode);
    _decode = nullptr;
    try {
        pixels = decode();
    } catch (const std::exception& e) {
        Log::Error("picture \"" + name + "\" cannot be decoded: " + e.what() +
                   "; it shows nothing");
        pixels.clear();
    }
    return pixels;
}

void Sprite::DecodeLater(std::function<std::vector<uint8_t>()> decode) {
    _decode = std::move(decode);
    pixels.clear();
}

}  // namespace engine
