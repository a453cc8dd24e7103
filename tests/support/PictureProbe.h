#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Colour probes over a 720 x 1280 frame as the renderer reads it back, top row first: what
// a box of pixels reads as, in loose ranges that check what is where, not the exact shade.
constexpr int kPictureWidth = 720, kPictureHeight = 1280;

struct Rgb {
    int r, g, b;
};

struct Picture {
    std::vector<uint8_t> rgba;
    Rgb At(int x, int yFromTop) const {
        const size_t i = (size_t(yFromTop) * kPictureWidth + size_t(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

using Reads = bool (*)(Rgb);

// A box of the picture, in pixels from the top left; the part outside the picture is left out.
struct Box {
    int x0, y0, x1, y1;
};

// The share of the box's pixels that read as `what`.
inline double Share(const Picture& p, Box b, Reads what) {
    b = {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, kPictureWidth),
         std::min(b.y1, kPictureHeight)};
    int hits = 0, all = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x, ++all)
            if (what(p.At(x, y))) ++hits;
    return all ? double(hits) / all : 0.0;
}

// Colours of the game that more than one picture is probed for, under the scene's light: a
// safe wagon's green and the people's violet outfit.
inline bool IsSafeGreen(Rgb c) {
    return c.g > 150 && c.g > c.r + 60 && c.g > c.b + 60;
}
inline bool IsPersonOutfit(Rgb c) {
    return c.b > 150 && c.r > 80 && c.g < c.r - 30 && c.r < c.b - 40;
}

inline std::string Describe(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

}  // namespace testing_support
