#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// A picture: 8-bit RGBA, rows top to bottom. The renderer uploads it on first use. A sprite
// may be loaded with only its size read, its pixels decoded the first time they are asked
// for (on the game's thread), so a scene's pictures cost nothing until they are drawn.
struct Sprite {
    std::string name;  // the resource path it was loaded from
    int width = 0;
    int height = 0;
    // width * height * 4 bytes, once decoded (see Pixels, which fills them on first use)
    mutable std::vector<uint8_t> pixels;

    // The pixels, decoded now when the sprite was loaded without them. A picture whose data
    // turns out damaged then has none.
    const std::vector<uint8_t>& Pixels() const;
    bool decoded() const { return !_decode; }
    // Loaded without its pixels: `decode` gives them when first needed.
    void DecodeLater(std::function<std::vector<uint8_t>()> decode);

  private:
    mutable std::function<std::vector<uint8_t>()> _decode;
};

}  // namespace engine
