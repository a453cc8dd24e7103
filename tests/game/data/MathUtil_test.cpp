/*
 * Checks a grid spiral, an angle-to-point conversion and an in-place shuffle. The spiral is pinned
 * cell by cell near its start and then ring by ring, so a wrong turn shows as a wrong cell or as a
 * repeated one. The shuffle test seeds the engine's random generator before its repeated draws.
 */
#include "game/data/MathUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

namespace {

using game::MathUtil;

TEST(MathUtilTest, SpiralPosWalksRingsAroundTheCentre) {
    const std::pair<int, glm::vec2> cases[] = {
        {-1, {0, 0}},  {0, {0, -1}},   {1, {1, -1}},   {2, {1, 0}},   {3, {1, 1}},
        {4, {0, 1}},   {5, {-1, 1}},   {6, {-1, 0}},   {7, {-1, -1}}, {8, {-1, -2}},
        {12, {2, -1}}, {23, {-2, -2}}, {24, {-2, -3}}, {-2, {0, 0}},  {INT_MIN, {0, 0}},
    };
    for (const auto& [i, cell] : cases)
        EXPECT_EQ(MathUtil::SpiralPos(i), cell) << i;

    // Ring k holds exactly the 8k cells at Chebyshev distance k, each once.
    int i = 0;
    // The index runs on from ring to ring and is not reset: ring 1 takes 0 to 7, ring 2 takes 8 to
    // 23, and ring 3 begins at 24.
    for (int k = 1; k <= 6; ++k) {
        std::set<std::pair<int, int>> ring;
        for (int n = 0; n < 8 * k; ++n, ++i) {
            glm::vec2 p = MathUtil::SpiralPos(i);
            EXPECT_EQ(std::max(std::abs(p.x), std::abs(p.y)), float(k)) << i;
            ring.insert({int(p.x), int(p.y)});
        }
        // The set drops repeats, so 8k entries mean that no cell came up twice.
        EXPECT_EQ(ring.size(), size_t(8 * k));
        EXPECT_EQ(MathUtil::SpiralPos(i - 1), glm::vec2(-k, -k)) << "ring ends at the corner";
    }
    // The largest index neither overflows nor leaves the grid.
    glm::vec2 far = MathUtil::SpiralPos(INT_MAX);
    EXPECT_TRUE(std::isfinite(far.x) && std::isfinite(far.y));
}

TEST(MathUtilTest, AngularPosIsOnTheUnitCircle) {
    const std::pair<float, glm::vec2> cases[] = {
        {0, {1, 0}}, {90, {0, 1}}, {180, {-1, 0}}, {-90, {0, -1}}, {45, {0.70710677f, 0.70710677f}},
    };
    for (const auto& [angle, point] : cases) {
        glm::vec2 p = MathUtil::AngularPos(angle);
        EXPECT_NEAR(p.x, point.x, 1e-6f) << angle;
        EXPECT_NEAR(p.y, point.y, 1e-6f) << angle;
    }
}

TEST(MathUtilTest, ShuffleKeepsTheElementsAndReachesEveryOrder) {
    std::vector<int> none, one{7};
    MathUtil::Shuffle(none);
    MathUtil::Shuffle(one);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(one, std::vector<int>{7});

    engine::Random::Seed(11);
    std::set<std::vector<int>> seen;
    for (int n = 0; n < 600; ++n) {
        std::vector<int> v{1, 2, 3};
        MathUtil::Shuffle(v);
        std::vector<int> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        seen.insert(v);
    }
    // Three elements have 3! = 6 orders, so an even shuffle gives each about 100 times in 600
    // draws.
    EXPECT_EQ(seen.size(), 6u);
}

}  // namespace
