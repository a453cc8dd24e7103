#include <gtest/gtest.h>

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

}  // namespace
