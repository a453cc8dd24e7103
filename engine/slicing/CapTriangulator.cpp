/*
 * Turns closed loops of flat points into triangles. The sign of a loop's area tells outlines from
 * holes, and each hole goes to the smallest outline found around it. The holes are spliced into
 * their outline one by one, which leaves a single polygon whose corners are then cut off until
 * nothing remains. Polygons are lists of indices into one shared point array, so no point is added
 * or moved on the way.
 */
#include "engine/slicing/CapTriangulator.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <limits>

namespace engine {

namespace {

using Points = std::vector<glm::vec2>;

// Twice the signed area of triangle abc: positive when it turns counter-clockwise, zero when the
// points are in line. (0,0), (2,0), (0,1) give 2 * 1 - 0 * 0 = 2.
float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Shoelace sum, positive for a counter-clockwise loop. It runs in double because large products
// cancel each other out.
float SignedArea(const Points& p, const std::vector<uint32_t>& loop) {
    double area = 0.0;
    for (size_t i = 0, n = loop.size(); i < n; ++i) {
        glm::vec2 a = p[loop[i]], b = p[loop[(i + 1) % n]];
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    return float(area * 0.5);
}

// Even-odd test: each edge crossed by a ray from q towards +x flips the answer. Comparing with >
// at both ends skips horizontal edges, so the division never meets equal y values.
bool InsideLoop(const Points& p, const std::vector<uint32_t>& loop, glm::vec2 q) {
    bool inside = false;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        glm::vec2 a = p[loop[i]], b = p[loop[j]];
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Strictly inside triangle abc (counter-clockwise), with a tolerance scaled to its size.
bool StrictlyInside(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 q, float eps) {
    return Cross(a, b, q) > eps && Cross(b, c, q) > eps && Cross(c, a, q) > eps;
}

bool InsideOrOn(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 q) {
    return Cross(a, b, q) >= 0 && Cross(b, c, q) >= 0 && Cross(c, a, q) >= 0;
}

// Splices a hole into its outline through a bridge from the hole's rightmost vertex to a
// visible vertex of the outline; both bridge ends appear twice in the result.
void Bridge(const Points& p, std::vector<uint32_t>& outline, const std::vector<uint32_t>& hole) {
    size_t m = 0;
    for (size_t i = 1; i < hole.size(); ++i)
        if (p[hole[i]].x > p[hole[m]].x) m = i;
    glm::vec2 M = p[hole[m]];
    // Nearest crossing of a ray from M towards +x with the outline.
    float bestX = std::numeric_limits<float>::infinity();
    size_t candidate = 0;
    bool found = false;
    for (size_t i = 0, n = outline.size(); i < n; ++i) {
        glm::vec2 a = p[outline[i]], b = p[outline[(i + 1) % n]];
        if ((a.y <= M.y && b.y >= M.y) || (b.y <= M.y && a.y >= M.y)) {
            float x =
                a.y == b.y ? std::max(a.x, b.x) : a.x + (M.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x >= M.x && x < bestX) {
                bestX = x;
                // The crossing is seldom a vertex, so the bridge aims for the end of the edge that
                // lies farther right.
                candidate = a.x > b.x ? i : (i + 1) % n;
                found = true;
            }
        }
    }
    if (!found) {
        // Not enclosed after all: take the nearest outline vertex.
        float best = std::numeric_limits<float>::infinity();
        for (size_t i = 0; i < outline.size(); ++i) {
            glm::vec2 d = p[outline[i]] - M;
            if (glm::dot(d, d) < best) best = glm::dot(d, d), candidate = i;
        }
    } else {
        // A reflex outline vertex inside the triangle (M, crossing, candidate) would block the
        // view; the one at the smallest angle from the ray is visible.
        glm::vec2 I{bestX, M.y}, P = p[outline[candidate]];
        float bestAngle = std::numeric_limits<float>::infinity();
        for (size_t i = 0, n = outline.size(); i < n; ++i) {
            glm::vec2 q = p[outline[i]];
            if (i == candidate || q.x < M.x) continue;
            glm::vec2 a = M, b = I, c = P;
            // StrictlyInside needs counter-clockwise corners, and the triangle turns the other way
            // when P lies below the ray.
            if (Cross(a, b, c) < 0) std::swap(b, c);
            if (!StrictlyInside(a, b, c, q, 0.0f)) continue;
            float angle = std::atan2(std::abs(q.y - M.y), q.x - M.x);
            if (angle < bestAngle) bestAngle = angle, candidate = i;
        }
    }
    // The outline up to the candidate, the hole once round from m back to m, then the candidate
    // again and the rest. Outline 0 1 2 3 with candidate 1 and hole 4 5 6 with m = 2 become 0 1 6
    // 4 5 6 1 2 3.
    std::vector<uint32_t> merged;
    merged.reserve(outline.size() + hole.size() + 2);
    merged.insert(merged.end(), outline.begin(), outline.begin() + long(candidate) + 1);
    for (size_t k = 0; k <= hole.size(); ++k)
        merged.push_back(hole[(m + k) % hole.size()]);
    merged.insert(merged.end(), outline.begin() + long(candidate), outline.end());
    outline = std::move(merged);
}

// Cuts off one corner per round, so n points give n - 2 triangles. The polygon must not be empty;
// it is taken by value because the rounds use it up.
void ClipEars(const Points& p, std::vector<uint32_t> poly,
              std::vector<std::array<uint32_t, 3>>& out) {
    glm::vec2 lo = p[poly[0]], hi = lo;
    for (uint32_t i : poly)
        lo = glm::min(lo, p[i]), hi = glm::max(hi, p[i]);
    glm::vec2 span = hi - lo;
    // Cross yields areas, so the tolerance is a fraction of the bounding box's area: a box of 2 by
    // 3 gives 6e-9.
    float eps = std::max(span.x * span.y, 1e-30f) * 1e-9f;
    while (poly.size() > 3) {
        size_t n = poly.size();
        // The value n means no ear yet; each search below runs only while that holds.
        size_t ear = n;
        // Collinear and doubled-back points first: cutting them off changes no shape.
        for (size_t i = 0; i < n && ear == n; ++i) {
            glm::vec2 a = p[poly[(i + n - 1) % n]], b = p[poly[i]], c = p[poly[(i + 1) % n]];
            if (std::abs(Cross(a, b, c)) <= eps) ear = i;
        }
        for (size_t i = 0; i < n && ear == n; ++i) {
            uint32_t ia = poly[(i + n - 1) % n], ib = poly[i], ic = poly[(i + 1) % n];
            glm::vec2 a = p[ia], b = p[ib], c = p[ic];
            if (Cross(a, b, c) <= eps) continue;
            bool blocked = false;
            for (size_t k = 0; k < n && !blocked; ++k) {
                uint32_t q = poly[k];
                // Compared by index and not by place in the polygon, because both ends of a bridge
                // occur twice.
                if (q == ia || q == ib || q == ic) continue;
                glm::vec2 qp = p[q];
                if (qp == a || qp == b || qp == c) continue;
                // A point on the diagonal blocks too: a reflex corner there would be cut off.
                blocked = InsideOrOn(a, b, c, qp);
            }
            if (!blocked) ear = i;
        }
        // A degenerate outline may have no clean ear; the most convex corner keeps us going.
        if (ear == n) {
            float best = -std::numeric_limits<float>::infinity();
            for (size_t i = 0; i < n; ++i) {
                float c = Cross(p[poly[(i + n - 1) % n]], p[poly[i]], p[poly[(i + 1) % n]]);
                if (c > best) best = c, ear = i;
            }
        }
        out.push_back({poly[(ear + n - 1) % n], poly[ear], poly[(ear + 1) % n]});
        poly.erase(poly.begin() + long(ear));
    }
    if (poly.size() == 3) out.push_back({poly[0], poly[1], poly[2]});
}

}  // namespace

std::vector<std::array<uint32_t, 3>> CapTriangulator::Triangulate(
    const Points& points, const std::vector<std::vector<uint32_t>>& loops) {
    struct Loop {
        std::vector<uint32_t> indices;
        float area;
    };
    std::vector<Loop> outlines, holes;
    for (auto& loop : loops) {
        if (loop.size() < 3) continue;
        float area = SignedArea(points, loop);
        (area >= 0 ? outlines : holes).push_back({loop, area});
    }
    // Smallest first, so the search below stops at the innermost outline around a hole.
    std::sort(outlines.begin(), outlines.end(),
              [](const Loop& a, const Loop& b) { return a.area < b.area; });
    // Points into holes, which must not grow or be reordered from here on.
    std::vector<std::vector<const Loop*>> holesOf(outlines.size());
    for (auto& h : holes) {
        for (size_t o = 0; o < outlines.size(); ++o) {
            // The first vertex speaks for the whole hole, which relies on loops not crossing each
            // other. A hole inside no outline is left out.
            if (InsideLoop(points, outlines[o].indices, points[h.indices[0]])) {
                holesOf[o].push_back(&h);
                break;
            }
        }
    }
    std::vector<std::array<uint32_t, 3>> out;
    for (size_t o = 0; o < outlines.size(); ++o) {
        std::vector<uint32_t> poly = outlines[o].indices;
        auto& hs = holesOf[o];
        auto maxX = [&](const Loop* l) {
            float x = -std::numeric_limits<float>::infinity();
            for (uint32_t i : l->indices)
                x = std::max(x, points[i].x);
            return x;
        };
        // Rightmost hole first: bridges run towards +x, so a hole that could stand in the way is
        // already part of the polygon.
        std::sort(hs.begin(), hs.end(),
                  [&](const Loop* a, const Loop* b) { return maxX(a) > maxX(b); });
        for (const Loop* h : hs)
            Bridge(points, poly, h->indices);
        ClipEars(points, std::move(poly), out);
    }
    return out;
}

}  // namespace engine
