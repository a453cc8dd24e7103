#include "engine/camera/PointFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

// On one screen axis: a point at sideways offset s and depth z (both from the world's
// origin, along the camera's axes) lies inside the window's edges k0 <= s' / z' <= k1 once
// the camera stands at sideways c and depth d (s' = s - c, z' = z - d). Each edge bounds c
// by a line in d; `low` and `high` are the tightest of those lines at d = 0.
struct AxisBounds {
    float k0 = 0.0f, k1 = 0.0f;
    std::vector<glm::vec2> points;  // (s, z)
    float low = -std::numeric_limits<float>::infinity();
    float high = std::numeric_limits<float>::infinity();

    void Add(float s, float z) {
        points.push_back({s, z});
        low = std::max(low, s - k1 * z);
        high = std::min(high, s - k0 * z);
    }
    // The furthest forward the camera may stand and still see every point on this axis.
    float deepest() const { return (high - low) / (k1 - k0); }
    // The sideways place at depth d that leaves as much room past the points on one side as
    // on the other, in the picture (not in the world: the nearer points spread wider).
    float Centre(float d) const {
        float a = low + k1 * d, b = high + k0 * d;
        auto room = [&](float c) {  // room left of the points minus room right of them
            float least = std::numeric_limits<float>::infinity();
            float most = -least;
            for (glm::vec2 p : points) {
                const float at = (p.x - c) / (p.y - d);
                least = std::min(least, at);
                most = std::max(most, at);
            }
            return (least - k0) - (k1 - most);
        };
        // The difference falls as c grows; halve the span to the balance.
        for (int i = 0; i < 48 && b - a > 1e-6f * (1.0f + std::abs(a)); ++i) {
            const float mid = 0.5f * (a + b);
            (room(mid) > 0.0f ? a : b) = mid;
        }
        return 0.5f * (a + b);
    }
};

}  // namespace

glm::vec3 FramePoints(std::span<const glm::vec3> points, glm::quat rotation, FramingLens lens,
                      glm::vec2 windowMin, glm::vec2 windowMax, float nearest, glm::vec3 fallback) {
    if (points.empty() || !(windowMax.x > windowMin.x) || !(windowMax.y > windowMin.y) ||
        !(lens.aspect > 0.0f))
        return fallback;
    const float tanV =
        std::tan(glm::radians(std::clamp(lens.verticalFovDegrees, 1.0f, 179.0f)) * 0.5f);
    const float tanH = tanV * lens.aspect;
    const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);

    AxisBounds x{(2.0f * windowMin.x - 1.0f) * tanH, (2.0f * windowMax.x - 1.0f) * tanH};
    AxisBounds y{(2.0f * windowMin.y - 1.0f) * tanV, (2.0f * windowMax.y - 1.0f) * tanV};
    float nearestDepth = std::numeric_limits<float>::infinity();
    for (const glm::vec3& p : points) {
        const float z = glm::dot(p, forward);
        x.Add(glm::dot(p, right), z);
        y.Add(glm::dot(p, up), z);
        nearestDepth = std::min(nearestDepth, z);
    }
    const float d = std::min({x.deepest(), y.deepest(), nearestDepth - nearest});
    if (!std::isfinite(d)) return fallback;
    return right * x.Centre(d) + up * y.Centre(d) + forward * d;
}

}  // namespace engine
