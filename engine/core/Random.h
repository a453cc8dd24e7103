#pragma once

#include <cstdint>

namespace engine {

// The one seedable random source of the game. The mapping from raw numbers to ranges is
// our own, so a seed gives the same numbers on every platform and library.
class Random {
  public:
    static void Seed(uint64_t seed);
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive], both ends reachable.
    static float Range(float minInclusive, float maxInclusive);
    static float value() { return Range(0.0f, 1.0f); }
    static uint32_t NextRaw();
};

}  // namespace engine
