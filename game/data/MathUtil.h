#pragma once

#include <glm/vec2.hpp>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace game {

class MathUtil {
  public:
    // The point on the unit circle at angle degrees: (cos, sin).
    static glm::vec2 AngularPos(float angle);
    // Cell i of a square spiral around (0, 0): -1 is the centre, ring k (k >= 1) holds the 8k
    // cells from i = 4k(k-1) to 4k(k+1)-1, starting at (-(k-1), -k) and running right along the
    // bottom row, up, left and down to the corner (-k, -k). Indices below -1 give (0, 0).
    static glm::vec2 SpiralPos(int i);
    // Reorders ts uniformly at random with the game's random source.
    template <class T>
    static void Shuffle(std::vector<T>& ts) {
        int count = static_cast<int>(ts.size());
        for (int p = 0; p + 1 < count; ++p)
            std::swap(ts[p], ts[engine::Random::Range(p, count)]);
    }
};

}  // namespace game
