/*
 * Checks which parts of a picture SpriteCoverage keeps for drawing, judged from alpha alone. Each
 * test builds a Picture in memory, sets the alpha of chosen texels, and reads the resulting spans
 * as rectangles in 0 to 1 picture coordinates. Inside tells whether a point is kept, and Area
 * tells how much is kept, so that keeping too little and keeping too much both fail.
 */
#include "engine/render/SpriteCoverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using engine::SpriteCoverage;

struct Picture {
    int width, height;
    std::vector<uint8_t> rgba;
    Picture(int w, int h, uint8_t alpha) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4) {
        // Alpha is the fourth byte of a texel, so the walk starts at 3; the colour bytes stay
        // zero.
        for (size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = alpha;
    }
    // Alpha 1 is the faintest that is not zero, so a threshold above it would fail the tests.
    void Show(int x, int y) { rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3] = 1; }
    SpriteCoverage Coverage() const { return SpriteCoverage(rgba.data(), width, height); }
};

bool Inside(const SpriteCoverage& c, float u, float v) {
    for (const SpriteCoverage::Span& s : c.spans())
        if (u >= s.u0 && u <= s.u1 && v >= s.v0 && v <= s.v1) return true;
    return false;
}

// Adds up the spans, so a place held by two of them would count twice.
float Area(const SpriteCoverage& c) {
    float area = 0;
    for (const SpriteCoverage::Span& s : c.spans())
        area += (s.u1 - s.u0) * (s.v1 - s.v0);
    return area;
}

TEST(SpriteCoverage, AnOpaquePictureIsDrawnWholeAnEmptyOneNotAtAll) {
    EXPECT_TRUE(Picture(300, 40, 255).Coverage().full());
    EXPECT_TRUE(Picture(5, 5, 10).Coverage().full()) << "one cell, showing";
    const SpriteCoverage empty = Picture(300, 40, 0).Coverage();
    EXPECT_FALSE(empty.full());
    EXPECT_TRUE(empty.spans().empty());
}

// A texel that shows keeps every place that filtering reads it from, near a cell's edge, a
// picture's edge and a corner; little else is drawn.
TEST(SpriteCoverage, WhatShowsStaysWithTheTexelsTheFilterReachesFromIt) {
    const struct {
        int width, height, x, y;
    } cases[] = {{512, 512, 200, 100},
                 {512, 512, 255, 256},
                 {1040, 300, 0, 299},
                 {100, 37, 99, 0},
                 {64, 64, 31, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " at " << c.x << "," << c.y);
        Picture p(c.width, c.height, 0);
        p.Show(c.x, c.y);
        const SpriteCoverage coverage = p.Coverage();
        ASSERT_FALSE(coverage.full());
        // Runs from two texels before the texel's near edge to two past its far edge: x = 200 of
        // 512 tries 198/512 to 203/512. At x = 99 of 100, the values past 100 clamp to 1.
        for (int dx = -2; dx <= 3; ++dx)
            for (int dy = -2; dy <= 3; ++dy) {
                const float u = std::clamp(float(c.x + dx) / float(c.width), 0.0f, 1.0f);
                const float v = std::clamp(float(c.y + dy) / float(c.height), 0.0f, 1.0f);
                EXPECT_TRUE(Inside(coverage, u, v)) << dx << "," << dy;
            }
        EXPECT_LT(Area(coverage), 0.2f);
    }
}

// Neighbouring cells of a row go out as one span: a bar across the picture is one span a
// row of cells, and the spans do not overlap.
TEST(SpriteCoverage, ARowOfShowingCellsIsOneSpan) {
    Picture p(256, 256, 0);
    for (int x = 0; x < 256; ++x)
        p.Show(x, 100);
    const SpriteCoverage coverage = p.Coverage();
    ASSERT_FALSE(coverage.full());
    for (const SpriteCoverage::Span& s : coverage.spans()) {
        EXPECT_EQ(s.u0, 0.0f);
        EXPECT_EQ(s.u1, 1.0f);
    }
    EXPECT_LE(coverage.spans().size(), 2u);
    // Each span is the full width and 8 of the 256 rows high, so one span covers 0.03125 and two
    // cover 0.0625.
    EXPECT_NEAR(Area(coverage), float(coverage.spans().size()) * 8.0f / 256.0f, 1e-6f);
}

}  // namespace
