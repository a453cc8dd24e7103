#include "engine/camera/PointFraming.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace engine {
namespace {

// Where a point lands in the picture, as fractions from its bottom left, for a camera at
// `eye` turned by `rotation` (forward +z, up +y, right +x).
glm::vec2 Project(glm::vec3 p, glm::vec3 eye, glm::quat rotation, FramingLens lens) {
    const glm::vec3 d = glm::inverse(rotation) * (p - eye);
    const float tanV = std::tan(glm::radians(lens.verticalFovDegrees) * 0.5f);
    return {0.5f + 0.5f * d.x / (d.z * tanV * lens.aspect), 0.5f + 0.5f * d.y / (d.z * tanV)};
}

TEST(PointFramingTest, ThePointsFillTheTighterAxisAndAreCentredOnTheOther) {
    // A long, low row of points seen from above at an angle, as a queue beside a track.
    std::vector<glm::vec3> points;
    for (int i = 0; i < 6; ++i) {
        points.push_back({float(i) * 2.0f, 0.0f, 0.0f});
        points.push_back({float(i) * 2.0f, 1.5f, 1.0f});
    }
    const glm::quat rotation = glm::quat(glm::radians(glm::vec3(50.0f, -30.0f, 0.0f)));
    struct Case {
        float aspect;
        glm::vec2 min, max;
    };
    const Case cases[] = {{0.5625f, {0.0f, 0.0f}, {1.0f, 1.0f}},
                          {1.7778f, {0.0f, 0.0f}, {1.0f, 1.0f}},
                          {0.5625f, {0.05f, 0.1f}, {0.95f, 0.8f}}};
    for (const Case& c : cases) {
        const FramingLens lens{45.0f, c.aspect};
        const glm::vec3 eye = FramePoints(points, rotation, lens, c.min, c.max, 0.3f, {});
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (glm::vec3 p : points) {
            const glm::vec2 at = Project(p, eye, rotation, lens);
            lo = glm::min(lo, at);
            hi = glm::max(hi, at);
        }
        EXPECT_GE(lo.x, c.min.x - 1e-4f);
        EXPECT_GE(lo.y, c.min.y - 1e-4f);
        EXPECT_LE(hi.x, c.max.x + 1e-4f);
        EXPECT_LE(hi.y, c.max.y + 1e-4f);
        const glm::vec2 used = (hi - lo) / (c.max - c.min);
        EXPECT_NEAR(std::max(used.x, used.y), 1.0f, 1e-3f);
        EXPECT_NEAR((lo.x + hi.x) * 0.5f, (c.min.x + c.max.x) * 0.5f, 1e-3f);
        EXPECT_NEAR((lo.y + hi.y) * 0.5f, (c.min.y + c.max.y) * 0.5f, 1e-3f);
    }
}

TEST(PointFramingTest, NoPointsOrNoWindowLeaveTheCameraWhereItIs) {
    const std::vector<glm::vec3> one{{0, 0, 10}};
    const glm::vec3 here{1, 2, 3};
    const glm::quat turn(1, 0, 0, 0);
    EXPECT_EQ(FramePoints({}, turn, {45, 1}, {0, 0}, {1, 1}, 0.3f, here), here);
    EXPECT_EQ(FramePoints(one, turn, {45, 1}, {0.5f, 0}, {0.5f, 1}, 0.3f, here), here);
    EXPECT_EQ(FramePoints(one, turn, {45, 0}, {0, 0}, {1, 1}, 0.3f, here), here);
    // A single point is put in the window's middle, at least `nearest` in front.
    const glm::vec3 eye = FramePoints(one, turn, {45, 1}, {0, 0}, {1, 1}, 0.3f, here);
    EXPECT_NEAR(eye.x, 0.0f, 1e-4f);
    EXPECT_NEAR(eye.y, 0.0f, 1e-4f);
    EXPECT_LE(eye.z, 10.0f - 0.3f + 1e-4f);
}

}  // namespace
}  // namespace engine
