#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A decoded picture: 8-bit RGBA, rows top to bottom. The renderer uploads it on first use.
struct Sprite {
    std::string name;  // the resource path it was loaded from
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes
};

}  // namespace engine
