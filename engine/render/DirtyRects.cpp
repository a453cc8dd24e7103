#include "engine/render/DirtyRects.h"

#include <algorithm>
#include <cmath>
#include <glm/vec4.hpp>

namespace engine {
namespace {

// Beyond this many rectangles each copy costs the driver more than the pixels it spares.
constexpr size_t kMaxRects = 6;

bool Overlap(const DirtyRects::Rect& a, const DirtyRects::Rect& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

DirtyRects::Rect Union(const DirtyRects::Rect& a, const DirtyRects::Rect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

long long Area(const DirtyRects::Rect& r) {
    return (long long)(r.x1 - r.x0) * (r.y1 - r.y0);
}

}  // namespace

void DirtyRects::Clear(glm::ivec2 size) {
    _size = size;
    _whole = false;
    _rects.clear();
}

void DirtyRects::Add(glm::vec2 min, glm::vec2 max) {
    if (_whole) return;
    if (!std::isfinite(min.x) || !std::isfinite(min.y) || !std::isfinite(max.x) ||
        !std::isfinite(max.y)) {
        _whole = true;
        return;
    }
    // A pixel is touched by what crosses it, and filtering or rounding reaches one further.
    Rect r{int(std::floor(std::max(min.x, -1.0f))) - 1, int(std::floor(std::max(min.y, -1.0f))) - 1,
           int(std::ceil(std::min(max.x, float(_size.x) + 1.0f))) + 1,
           int(std::ceil(std::min(max.y, float(_size.y) + 1.0f))) + 1};
    r.x0 = std::max(r.x0, 0), r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, _size.x), r.y1 = std::min(r.y1, _size.y);
    if (r.x0 >= r.x1 || r.y0 >= r.y1) return;
    Insert(r);
}

void DirtyRects::Insert(Rect r) {
    // Rectangles that overlap join, until none does.
    for (size_t i = 0; i < _rects.size();) {
        if (Overlap(_rects[i], r)) {
            r = Union(_rects[i], r);
            _rects.erase(_rects.begin() + long(i));
            i = 0;
        } else {
            ++i;
        }
    }
    _rects.push_back(r);
    // Too many: the two that together waste the fewest pixels join (and what they then
    // overlap).
    while (_rects.size() > kMaxRects) {
        size_t a = 0, b = 1;
        long long best = -1;
        for (size_t i = 0; i < _rects.size(); ++i)
            for (size_t j = i + 1; j < _rects.size(); ++j) {
                const long long waste =
                    Area(Union(_rects[i], _rects[j])) - Area(_rects[i]) - Area(_rects[j]);
                if (best < 0 || waste < best) best = waste, a = i, b = j;
            }
        const Rect joined = Union(_rects[a], _rects[b]);
        _rects.erase(_rects.begin() + long(b));
        _rects.erase(_rects.begin() + long(a));
        Insert(joined);
    }
}

void DirtyRects::AddSphere(const glm::mat4& viewProj, glm::vec3 centre, float radius) {
    if (_whole) return;
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 corner =
            centre + radius * glm::vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
        const glm::vec4 clip = viewProj * glm::vec4(corner, 1.0f);
        // A corner at or behind the eye: the sphere may reach anywhere on the picture.
        if (clip.w <= 1e-4f) {
            _whole = true;
            return;
        }
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        lo = glm::min(lo, ndc), hi = glm::max(hi, ndc);
    }
    const glm::vec2 size(_size);
    Add((lo * 0.5f + 0.5f) * size, (hi * 0.5f + 0.5f) * size);
}

void DirtyRects::Add(const DirtyRects& other) {
    if (other._whole) _whole = true;
    if (_whole) return;
    for (const Rect& r : other._rects)
        Insert(r);
}

long long DirtyRects::pixels() const {
    if (_whole) return (long long)_size.x * _size.y;
    long long n = 0;
    for (const Rect& r : _rects)
        n += Area(r);
    return n;
}

}  // namespace engine
