/*
 * Marks boxes and spheres as changed in a DirtyRects and checks which pixels it then covers. Clear
 * gives the picture's size and starts afresh, Add and AddSphere mark regions, and the result is
 * either a few rectangles or the whole picture.
 */
#include "engine/render/DirtyRects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace {

using engine::DirtyRects;

// Rectangles are half open, with x1 and y1 just outside. When the whole picture is dirty the
// rectangles are not looked at.
bool Covers(const DirtyRects& d, int x, int y) {
    if (d.whole()) return true;
    for (const DirtyRects::Rect& r : d.rects())
        if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
    return false;
}

// Whatever is added stays covered, with the pixels its edges cross, however many rectangles
// join; the picture's edges clip them.
TEST(DirtyRects, EveryPixelAddedStaysCoveredAsRectanglesJoin) {
    DirtyRects d;
    d.Clear({100, 80});
    // The fifth and the last box overlap, and the third runs off the left and the far y edge.
    const glm::vec2 boxes[][2] = {{{10.5f, 10.5f}, {12.2f, 11}},
                                  {{50, 5}, {60, 15}},
                                  {{-20, 70}, {5, 200}},
                                  {{90, 0}, {99, 3}},
                                  {{30, 40}, {35, 45}},
                                  {{70, 60}, {72, 62}},
                                  {{5, 30}, {7, 33}},
                                  {{40, 70}, {41, 71}},
                                  {{80, 30}, {85, 36}},
                                  {{33, 43}, {38, 50}}};
    for (const auto& box : boxes)
        d.Add(box[0], box[1]);
    ASSERT_FALSE(d.whole());
    // Ten boxes went in, so some must have been joined.
    EXPECT_LE(d.rects().size(), 6u);
    for (const auto& box : boxes)
        for (int x = int(std::floor(box[0].x)); x <= int(std::ceil(box[1].x)); ++x)
            for (int y = int(std::floor(box[0].y)); y <= int(std::ceil(box[1].y)); ++y)
                if (x >= 0 && x < 100 && y >= 0 && y < 80)
                    EXPECT_TRUE(Covers(d, x, y)) << x << "," << y;
    // After joining, no two rectangles may overlap, or pixels would be counted and drawn twice.
    for (const DirtyRects::Rect& r : d.rects()) {
        EXPECT_GE(r.x0, 0);
        EXPECT_GE(r.y0, 0);
        EXPECT_LE(r.x1, 100);
        EXPECT_LE(r.y1, 80);
        for (const DirtyRects::Rect& o : d.rects())
            if (&o != &r) EXPECT_FALSE(r.x0 < o.x1 && o.x0 < r.x1 && r.y0 < o.y1 && o.y0 < r.y1);
    }
    EXPECT_LT(d.pixels(), 100 * 80 / 2) << "far apart pieces do not join into one";
}

TEST(DirtyRects, WhatCannotBePlacedIsTheWholePicture) {
    const glm::mat4 viewProj = glm::perspective(glm::radians(60.0f), 0.75f, 0.3f, 100.0f);
    DirtyRects d;
    d.Clear({90, 160});
    d.AddSphere(viewProj, {0, 0, -10}, 1);  // in front of the eye (which looks down -z)
    ASSERT_FALSE(d.whole());
    EXPECT_TRUE(Covers(d, 45, 80));
    EXPECT_FALSE(Covers(d, 2, 2));
    // The sphere reaches from z = 1.5 to -0.5 and so encloses the eye, which leaves it no outline
    // to bound.
    d.AddSphere(viewProj, {0, 0, 0.5f}, 1);  // round the eye
    EXPECT_TRUE(d.whole());
    EXPECT_EQ(d.pixels(), 90 * 160);
    d.Clear({90, 160});
    // NaN compares false with everything, so no edge can be clipped from it.
    d.Add({0, 0}, {NAN, 3});
    EXPECT_TRUE(d.whole());
    d.Clear({90, 160});
    d.Add({200, 200}, {300, 300});  // off the picture
    EXPECT_TRUE(d.empty());
}

}  // namespace
