#include "engine/core/Random.h"

namespace engine {
namespace {

// PCG32 (XSH RR output over a 64-bit LCG): integer arithmetic only, so its numbers are the
// same everywhere. Seeding follows the generator's reference seeding with the seed as both
// the stream and, mixed with a constant, the start state.
struct Pcg32 {
    uint64_t state = 0x853c49e6748fea9bULL;
    uint64_t inc = 0xda3e39cb94b95bdbULL;
    uint32_t Next() {
        uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
    }
};

Pcg32& gen() {
    static Pcg32 g;
    return g;
}

}  // namespace

void Random::Seed(uint64_t seed) {
    Pcg32& g = gen();
    g.state = 0;
    g.inc = (seed << 1u) | 1u;
    g.Next();
    g.state += 0x853c49e6748fea9bULL ^ seed;
    g.Next();
}

uint32_t Random::NextRaw() {
    return gen().Next();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint64_t pick = (static_cast<uint64_t>(NextRaw()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(pick));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const double unit = static_cast<double>(NextRaw()) / 4294967295.0;
    // One operation a statement: a compiler may not fuse a multiply and an add across
    // statements, and a fused one would round differently on some machines.
    const double span = static_cast<double>(maxInclusive - minInclusive);
    const double offset = span * unit;
    return static_cast<float>(static_cast<double>(minInclusive) + offset);
}

}  // namespace engine
