#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Where a picture has anything to show: its texture cut into cells, each marked when a
// texel that linear filtering can reach from inside it is not wholly transparent. A
// rectangle drawn with the picture leaves its empty cells out: blended, they would change no
// pixel, yet each would cost its fill.
class SpriteCoverage {
  public:
    // A part of the picture to draw, in its unit square (u to the right, v upwards).
    struct Span {
        float u0, v0, u1, v1;
    };

    // `rgba` holds width * height texels, the bottom row first (as the texture has them).
    SpriteCoverage(const uint8_t* rgba, int width, int height);

    // Nothing is empty: the rectangle is drawn whole.
    bool full() const { return _full; }
    // The covered cells, row by row, neighbours in a row joined into one span.
    const std::vector<Span>& spans() const { return _spans; }

  private:
    bool _full = true;
    std::vector<Span> _spans;
};

}  // namespace engine
