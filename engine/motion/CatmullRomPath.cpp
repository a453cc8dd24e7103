#include "engine/motion/CatmullRomPath.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtx/spline.hpp>

namespace engine {

void CatmullRomPath::Build(glm::vec3 start, std::span<const glm::vec3> points, int subdivisions) {
    _points.clear();
    _points.push_back(start);
    _points.insert(_points.end(), points.begin(), points.end());
    _subdivisions = std::max(1, subdivisions);
    _closed = _points.size() > 2 && glm::distance(_points.front(), _points.back()) < 1e-4f;
    _lengths.clear();
    _speeds.clear();
    _lengths.push_back(0.0f);
    const int segments = static_cast<int>(_points.size()) - 1;
    if (segments > 0) _speeds.push_back(Speed(0, 0.0f));
    glm::vec3 previous = start;
    for (int s = 0; s < segments; ++s)
        for (int k = 1; k <= _subdivisions; ++k) {
            const float u = static_cast<float>(k) / static_cast<float>(_subdivisions);
            const glm::vec3 p = Segment(s, u);
            _lengths.push_back(_lengths.back() + glm::distance(previous, p));
            // A piece's end speed: of this segment, also at its last point.
            _speeds.push_back(Speed(s, u));
            previous = p;
        }
}

void CatmullRomPath::Controls(int segment, glm::vec3 (&p)[4]) const {
    const int last = static_cast<int>(_points.size()) - 1;
    p[1] = _points[segment];
    p[2] = _points[segment + 1];
    // Beyond the ends, a closed curve wraps round; an open one mirrors its end segment so
    // that it leaves its first point and reaches its last along them.
    p[0] = segment > 0 ? _points[segment - 1] : _closed ? _points[last - 1] : 2.0f * p[1] - p[2];
    p[3] = segment + 2 <= last ? _points[segment + 2] : _closed ? _points[1] : 2.0f * p[2] - p[1];
}

glm::vec3 CatmullRomPath::Segment(int segment, float u) const {
    glm::vec3 p[4];
    Controls(segment, p);
    if (u <= 0.0f) return p[1];
    if (u >= 1.0f) return p[2];
    return glm::catmullRom(p[0], p[1], p[2], p[3], u);
}

float CatmullRomPath::Speed(int segment, float u) const {
    glm::vec3 p[4];
    Controls(segment, p);
    const glm::vec3 d =
        0.5f * ((p[2] - p[0]) + (4.0f * p[0] - 10.0f * p[1] + 8.0f * p[2] - 2.0f * p[3]) * u +
                (-3.0f * p[0] + 9.0f * p[1] - 9.0f * p[2] + 3.0f * p[3]) * u * u);
    return glm::length(d);
}

glm::vec3 CatmullRomPath::At(float f) const {
    if (_points.size() < 2) return _points.empty() ? glm::vec3(0.0f) : _points.front();
    const float total = _lengths.back();
    if (!(f > 0.0f) || total <= 0.0f) return _points.front();
    if (f >= 1.0f) return _points.back();
    const float d = f * total;
    auto it = std::upper_bound(_lengths.begin(), _lengths.end(), d);
    const int piece = std::clamp(static_cast<int>(it - _lengths.begin()) - 1, 0,
                                 static_cast<int>(_lengths.size()) - 2);
    const float a = _lengths[piece], b = _lengths[piece + 1];
    const float q = b > a ? std::clamp((d - a) / (b - a), 0.0f, 1.0f) : 0.0f;
    // With the speed changing linearly across the piece from v0 to v1, the distance covered
    // at w is v0 w + (v1 - v0) w^2 / 2, of (v0 + v1) / 2 in all; solve for the share q.
    const float v0 = _speeds[piece], v1 = _speeds[piece + 1];
    const float half = 0.5f * (v1 - v0);
    float w = q;
    if (std::abs(half) > 1e-6f * (v0 + v1)) {
        const float c = -q * 0.5f * (v0 + v1);
        w = (-v0 + std::sqrt(std::max(0.0f, v0 * v0 - 4.0f * half * c))) / (2.0f * half);
    } else if (v0 > 0.0f) {
        w = q;
    }
    w = std::clamp(w, 0.0f, 1.0f);
    const int segment = piece / _subdivisions;
    const float u =
        (static_cast<float>(piece % _subdivisions) + w) / static_cast<float>(_subdivisions);
    return Segment(segment, u);
}

}  // namespace engine
