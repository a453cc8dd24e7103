#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Random.h"

namespace {

TEST(RandomTest, IntegerRangeExcludesTheUpperBound) {
    engine::Random::Seed(1);
    bool seen[4] = {};
    for (int i = 0; i < 2000; ++i) {
        int v = engine::Random::Range(4, 8);
        ASSERT_GE(v, 4);
        ASSERT_LT(v, 8);
        seen[v - 4] = true;
    }
    for (bool s : seen)
        EXPECT_TRUE(s);
    EXPECT_EQ(engine::Random::Range(5, 5), 5) << "an empty range gives its lower bound";
}

TEST(RandomTest, FloatRangeIncludesBothBounds) {
    engine::Random::Seed(2);
    for (int i = 0; i < 2000; ++i) {
        float v = engine::Random::Range(0.85f, 1.15f);
        ASSERT_GE(v, 0.85f);
        ASSERT_LE(v, 1.15f);
    }
    EXPECT_EQ(engine::Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, SameSeedSameNumbers) {
    engine::Random::Seed(42);
    std::vector<uint32_t> a, b;
    for (int i = 0; i < 16; ++i)
        a.push_back(engine::Random::NextRaw());
    engine::Random::Seed(42);
    for (int i = 0; i < 16; ++i)
        b.push_back(engine::Random::NextRaw());
    EXPECT_EQ(a, b);
    engine::Random::Seed(43);
    EXPECT_NE(engine::Random::NextRaw(), a[0]);
}

// Worked out from the generator's definition (PCG32, XSH RR; checked against its published
// reference sequence for state 42, stream 54) with Seed(s) as state 0x853c49e6748fea9b ^ s,
// stream s. Integer ranges take the high 32 bits of raw * span; float ranges scale
// raw / (2^32 - 1) in double and round once to float.
TEST(RandomTest, ASeedGivesTheseNumbersOnEveryPlatform) {
    struct Case {
        uint64_t seed;
        uint32_t raw[4];
    };
    const Case cases[] = {
        {0, {0x69c87837, 0x6694bd1c, 0xa37b7ac6, 0x572d246c}},
        {1, {0x8ff1fa57, 0x7cf304ca, 0xadd1a1e7, 0x35efa891}},
        {42, {0xcb738720, 0xd1221c21, 0xd30a4869, 0x9025c65e}},
        {UINT64_MAX, {0xf8f2d447, 0xe6590baa, 0xb8691631, 0x84c58365}},
    };
    for (const Case& c : cases) {
        engine::Random::Seed(c.seed);
        for (uint32_t expected : c.raw)
            EXPECT_EQ(engine::Random::NextRaw(), expected) << "seed " << c.seed;
    }
    // Seed 7 draws 0x0bbd8881, 0x21541536, 0xf8fccce1, 0x9ea1a472, 0x4b2606bd, 0x82125192.
    engine::Random::Seed(7);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i)
        ints.push_back(engine::Random::Range(3, 10));
    EXPECT_EQ(ints, (std::vector<int>{3, 3, 9, 7, 5, 6}));
    engine::Random::Seed(7);
    std::vector<float> floats;
    for (int i = 0; i < 4; ++i)
        floats.push_back(engine::Random::Range(0.85f, 1.15f));
    EXPECT_EQ(floats, (std::vector<float>{0.863758266f, 0.889056802f, 1.14178216f, 1.03589618f}));
}

}  // namespace
