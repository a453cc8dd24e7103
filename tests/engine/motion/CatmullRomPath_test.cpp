/*
 * Checks that a curve through points can be walked at an even pace, and that a shake stays in
 * bounds and dies away, with no scene or clock involved. The path tests call Build first, then
 * read At over fractions 0 to 1 and measure distances between the returned points. The shake tests
 * fill in the fields and read At in seconds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/motion/CatmullRomPath.h"
#include "engine/motion/ShakeWave.h"

using engine::CatmullRomPath;

namespace {

// The control hint's figure-eight: from (140, -90) and back there.
const std::vector<glm::vec3> kFigureEight = {{-10, 5, 0}, {-50, -40, 0}, {-10, -90, 0},
                                             {140, 5, 0}, {185, -40, 0}, {140, -90, 0}};

// Returns n + 1 points, both ends included; n must be above zero. The last fraction is n / n,
// exactly 1, which the exact comparison with the last point needs.
std::vector<glm::vec3> Sample(const CatmullRomPath& path, int n) {
    std::vector<glm::vec3> out;
    for (int k = 0; k <= n; ++k)
        out.push_back(path.At(static_cast<float>(k) / static_cast<float>(n)));
    return out;
}

TEST(CatmullRomPathTest, PassesThroughEveryPointAndEndsOnTheLast) {
    CatmullRomPath path;
    path.Build({140, -90, 0}, kFigureEight, 10);
    // The straight legs alone add up to about 610 units, so 20000 steps land a little over 0.03
    // apart, close enough for a 0.05 limit.
    const auto samples = Sample(path, 20000);
    EXPECT_EQ(samples.front(), glm::vec3(140, -90, 0));
    EXPECT_EQ(samples.back(), kFigureEight.back());
    for (const glm::vec3& p : kFigureEight) {
        float nearest = 1e9f;
        for (const glm::vec3& s : samples)
            nearest = std::min(nearest, glm::distance(s, p));
        EXPECT_LT(nearest, 0.05f) << p.x << "," << p.y;
    }
}

TEST(CatmullRomPathTest, EqualStepsOfFractionCoverEqualDistances) {
    // The slider's swing (an open curve) and the figure-eight (a closed one).
    const std::vector<glm::vec3> swing = {{0, -45, 0}, {-168, -68, 0}};
    for (auto [start, points] :
         {std::pair{glm::vec3(60, 0, 0), swing}, std::pair{glm::vec3(140, -90, 0), kFigureEight}}) {
        CatmullRomPath path;
        path.Build(start, points, 10);
        const auto samples = Sample(path, 200);
        float shortest = 1e9f, longest = 0.0f;
        for (size_t k = 1; k < samples.size(); ++k) {
            const float d = glm::distance(samples[k - 1], samples[k]);
            shortest = std::min(shortest, d);
            longest = std::max(longest, d);
        }
        EXPECT_LT(longest / shortest, 1.03f);
        // A step is a straight chord, so 200 of the longest nearly add up to the curve; this ties
        // length() to the distances At produces.
        EXPECT_NEAR(longest * 200.0f, path.length(), path.length() * 0.03f);
    }
}

TEST(CatmullRomPathTest, DegenerateInputsStayPut) {
    CatmullRomPath path;
    path.Build({1, 2, 3}, {}, 10);
    EXPECT_EQ(path.At(0.5f), glm::vec3(1, 2, 3));
    // One point equal to the start gives a length of zero, where dividing by the length to find a
    // place would give no number.
    const std::vector<glm::vec3> same = {{1, 2, 3}};
    path.Build({1, 2, 3}, same, 0);
    EXPECT_EQ(path.At(0.7f), glm::vec3(1, 2, 3));
    EXPECT_EQ(path.length(), 0.0f);
}

TEST(ShakeWaveTest, StaysWithinStrengthAndReturnsToRest) {
    engine::ShakeWave wave;
    wave.strength = {15, 5, 0};
    wave.duration = 0.75f;
    wave.vibrato = 15;
    wave.seed = 7;
    float largest = 0.0f;
    for (int k = 0; k <= 750; ++k) {
        const glm::vec3 o = wave.At(k / 1000.0f);
        EXPECT_LE(std::abs(o.x), 15.0f + 1e-4f);
        EXPECT_LE(std::abs(o.y), 5.0f + 1e-4f);
        EXPECT_EQ(o.z, 0.0f);
        largest = std::max(largest, glm::length(o));
    }
    // The y offset alone can't pass 5, so a greater length shows that x moves too.
    EXPECT_GT(largest, 5.0f);
    EXPECT_EQ(wave.At(0.75f), glm::vec3(0.0f));
    // The same seed gives the same shake, also when asked out of order.
    engine::ShakeWave again = wave;
    EXPECT_EQ(again.At(0.3f), wave.At(0.3f));
    EXPECT_EQ(wave.At(0.1f), again.At(0.1f));
}

TEST(ShakeWaveTest, FadeOutShrinksWhileAConstantShakeKeepsItsSize) {
    auto largestIn = [](engine::ShakeWave w, float from, float to) {
        float largest = 0.0f;
        for (float t = from; t < to; t += 0.01f)
            largest = std::max(largest, glm::length(w.At(t)));
        return largest;
    };
    engine::ShakeWave fading;
    fading.strength = glm::vec3(1.0f);
    fading.duration = 10.0f;
    engine::ShakeWave constant = fading;
    constant.fadeOut = false;
    // Full strength on three axes can reach a length of about 1.73; a tenth of that is 0.17, so
    // 0.2 demands a shake nearly gone by 9 s.
    EXPECT_LT(largestIn(fading, 9.0f, 9.9f), 0.2f);
    EXPECT_GT(largestIn(constant, 9.0f, 9.9f), 0.8f);
}

}  // namespace
