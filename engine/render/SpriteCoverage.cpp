#include "engine/render/SpriteCoverage.h"

#include <algorithm>

namespace engine {
namespace {

// At most this many cells a side, each at least kMinCell texels: fine enough to leave the
// gaps between rays or round a ribbon's ends, coarse enough that the spans stay few.
constexpr int kMaxCells = 32;
constexpr int kMinCell = 8;
// Texels past a cell's edge that its pixels may still read: one for the filter's reach,
// one for rounding in the interpolated coordinate.
constexpr int kReach = 2;

}  // namespace

SpriteCoverage::SpriteCoverage(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return;
    const int cell[2] = {std::max(kMinCell, (width + kMaxCells - 1) / kMaxCells),
                         std::max(kMinCell, (height + kMaxCells - 1) / kMaxCells)};
    const int cols = (width + cell[0] - 1) / cell[0], rows = (height + cell[1] - 1) / cell[1];
    // Which texel rows and columns hold anything, per cell, read through a prefix sum of the
    // texels that show.
    std::vector<int> sum(size_t(width + 1) * size_t(height + 1), 0);
    auto at = [&](int x, int y) -> int& { return sum[size_t(y) * size_t(width + 1) + size_t(x)]; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            at(x + 1, y + 1) = at(x, y + 1) + at(x + 1, y) - at(x, y) +
                               (rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3] != 0);
    auto shows = [&](int x0, int y0, int x1, int y1) {  // texels [x0, x1) x [y0, y1)
        x0 = std::clamp(x0, 0, width), x1 = std::clamp(x1, 0, width);
        y0 = std::clamp(y0, 0, height), y1 = std::clamp(y1, 0, height);
        return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0) > 0;
    };
    std::vector<Span> spans;
    bool full = true;
    for (int r = 0; r < rows; ++r) {
        int runStart = -1;
        for (int c = 0; c <= cols; ++c) {
            const bool covered =
                c < cols && shows(c * cell[0] - kReach, r * cell[1] - kReach,
                                  (c + 1) * cell[0] + kReach, (r + 1) * cell[1] + kReach);
            full = full && (covered || c == cols);
            if (covered && runStart < 0) runStart = c;
            if (!covered && runStart >= 0) {
                // A cell's edge in the unit square; the last one is the picture's edge.
                auto u = [&](int k) {
                    return k >= cols ? 1.0f : float(k * cell[0]) / float(width);
                };
                auto v = [&](int k) {
                    return k >= rows ? 1.0f : float(k * cell[1]) / float(height);
                };
                spans.push_back({u(runStart), v(r), u(c), v(r + 1)});
                runStart = -1;
            }
        }
    }
    _full = full;
    if (!full) _spans = std::move(spans);
}

}  // namespace engine
