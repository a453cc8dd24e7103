/*
 * Paints a set of flags into memory as RGBA pixels. Each flag is a function that gives a flat
 * colour for a position on the cloth, listed beside its name, and one painter samples whichever
 * function it is handed. Designs know nothing of pixels, so size, smoothing and the dark rim are
 * settled in one place for all of them.
 */
#include "FlagArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace uiart {
namespace {

struct Rgb {
    float r, g, b;
};

// Reads 0xRRGGBB: 0xf08a24 gives 240, 138 and 36, each divided by 255. Bits above the lowest 24
// are ignored.
Rgb Hex(uint32_t c) {
    return {float((c >> 16) & 0xff) / 255.0f, float((c >> 8) & 0xff) / 255.0f,
            float(c & 0xff) / 255.0f};
}

// A design answers the colour at (u, v): u from 0 at the hoist to 1 at the fly, v from 0 at
// the top to 1 at the bottom, on a 3:2 cloth.
using Design = std::function<Rgb(float u, float v)>;

constexpr int kWidth = 96, kHeight = 64;
constexpr int kSamples = 4;  // per pixel and axis, so diagonals and discs are smooth

Design HorizontalStripes(std::vector<Rgb> colors) {
    return [colors](float, float v) {
        // Truncation picks the stripe: with three colours, v = 0.5 gives 1.5 and so index 1. The
        // min keeps v = 1 on the last stripe. The list must not be empty, or size() - 1 would wrap
        // round.
        size_t i = std::min(colors.size() - 1, size_t(v * float(colors.size())));
        return colors[i];
    };
}

Design VerticalStripes(std::vector<Rgb> colors) {
    return [colors](float u, float) {
        size_t i = std::min(colors.size() - 1, size_t(u * float(colors.size())));
        return colors[i];
    };
}

// Distances are measured in the cloth's height, so discs stay round on the 3:2 cloth.
bool InDisc(float u, float v, float cu, float cv, float radius) {
    // The cloth is 1.5 heights wide, so u is stretched by that before comparing. A radius of 0.22
    // therefore covers about 0.147 in u.
    float du = (u - cu) * 1.5f, dv = v - cv;
    return du * du + dv * dv < radius * radius;
}

FlagPicture Paint(const std::string& name, const Design& design) {
    FlagPicture f{name, kWidth, kHeight, std::vector<uint8_t>(size_t(kWidth * kHeight * 4))};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Rgb sum{0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples lie at the centres of a 4 x 4 grid within the pixel, the first at
                    // 0.125 of its width. They stay strictly between 0 and 1 over the whole flag.
                    float u = (float(x) + (float(sx) + 0.5f) / kSamples) / kWidth;
                    float v = (float(y) + (float(sy) + 0.5f) / kSamples) / kHeight;
                    Rgb c = design(u, v);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            const float n = kSamples * kSamples;
            // Averaging the 16 samples blends the colours on an edge: with 4 of them in a disc,
            // the pixel takes a quarter of its colour.
            Rgb c{sum.r / n, sum.g / n, sum.b / n};
            // A darker rim of two pixels keeps a pale flag readable against the sky.
            bool rim = x < 2 || y < 2 || x >= kWidth - 2 || y >= kHeight - 2;
            // Applied after averaging and by pixel position, so the rim keeps its width whatever
            // the design.
            if (rim) c = {c.r * 0.55f, c.g * 0.55f, c.b * 0.55f};
            auto q = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
            // Rows go top first, which matches v growing downwards.
            uint8_t* p = &f.rgba[size_t((y * kWidth + x) * 4)];
            p[0] = q(c.r);
            p[1] = q(c.g);
            p[2] = q(c.b);
            p[3] = 255;
        }
    return f;
}

}  // namespace

std::vector<FlagPicture> Flags() {
    const Rgb teal = Hex(0x1f9e96), cream = Hex(0xf6ecd2), violet = Hex(0x6b3fa8),
              gold = Hex(0xf2b531), coral = Hex(0xf0705a), navy = Hex(0x1d2d5c),
              white = Hex(0xffffff), mint = Hex(0x9fe0c0), plum = Hex(0x7a2456),
              orange = Hex(0xf08a24), sky = Hex(0x6cc4f0), lemon = Hex(0xf4e04d),
              slate = Hex(0x4f5d75), magenta = Hex(0xc2307a), lime = Hex(0x9bd03a),
              rust = Hex(0xb4502a), peach = Hex(0xf7b99a), ocean = Hex(0x2a7ab8),
              forest = Hex(0x1f6b3a), lavender = Hex(0xb39ddb), sand = Hex(0xe3c98f),
              berry = Hex(0xa32545), cobalt = Hex(0x2446a8), moss = Hex(0x5f7f2f);

    std::vector<std::pair<std::string, Design>> designs = {
        {"flag1", HorizontalStripes({teal, cream, teal})},
        {"flag2", VerticalStripes({violet, gold, violet})},
        {"flag3",
         [=](float u, float v) {
             // Tested before the halves, so the disc lies on top of them; in these designs the
             // first match wins.
             if (InDisc(u, v, 0.5f, 0.5f, 0.22f)) return white;
             return v < 0.5f ? coral : navy;
         }},
        {"flag4",
         [=](float u, float v) {
             // A cross set towards the hoist.
             bool bar = std::abs(v - 0.5f) < 0.1f || std::abs(u - 0.36f) < 0.067f;
             // Both arms are equally thick on the cloth: 0.067 of the width is 0.1 of the height.
             return bar ? plum : mint;
         }},
        {"flag5",
         [=](float u, float v) {
             // A band from the bottom of the hoist to the top of the fly, edged in white.
             float d = std::abs((1.0f - v) - u * 1.0f) / std::sqrt(2.0f);
             if (d < 0.12f) return sky;
             // Reached only from 0.12 outwards, so white remains as a thin edge on both sides of
             // the band.
             if (d < 0.16f) return white;
             return orange;
         }},
        {"flag6", HorizontalStripes({lemon, slate, lemon, slate})},
        {"flag7",
         [=](float u, float v) {
             if (u < 0.33f) return magenta;
             return v < 0.5f ? lime : teal;
         }},
        {"flag8",
         [=](float u, float v) {
             // Each arm is limited in length as well, so the cross stands free of the edges. In
             // heights its arms reach 0.45 sideways and 0.36 up and down, and both are 0.24 thick.
             bool bar = (std::abs(v - 0.5f) < 0.12f && std::abs(u - 0.5f) < 0.3f) ||
                        (std::abs(u - 0.5f) < 0.08f && std::abs(v - 0.5f) < 0.36f);
             return bar ? cream : rust;
         }},
        {"flag9",
         [=](float u, float v) {
             // A triangle at the hoist over two stripes.
             if (u * 1.5f < 0.5f - std::abs(v - 0.5f)) return navy;
             // Reached only outside the triangle, whose tip lies at u = 0.5 / 1.5, a third of the
             // way to the fly.
             return v < 0.5f ? peach : ocean;
         }},
        {"flag10",
         [=](float u, float v) { return InDisc(u, v, 0.38f, 0.5f, 0.26f) ? gold : forest; }},
        {"flag11",
         [=](float u, float v) {
             // Offsets from the two diagonals; the smaller one decides, which joins both bands
             // into one cross.
             float a = std::abs(v - u), b = std::abs(v - (1.0f - u));
             return std::min(a, b) < 0.09f ? white : lavender;
         }},
        {"flag12", [=](float u, float v) { return (u < 0.5f) == (v < 0.5f) ? teal : sand; }},
        {"flag13", HorizontalStripes({berry, cream, berry, cream, berry})},
        {"flag14",
         [=](float u, float v) {
             // The distance to the nearest edge in cloth heights, so the border is equally wide on
             // all four sides.
             float edge = std::min({u * 1.5f, (1.0f - u) * 1.5f, v, 1.0f - v});
             if (edge < 0.16f) return cobalt;
             // Scaling u by 1.5 makes this a true square, 0.24 of the height on each side.
             if (std::abs(u - 0.5f) * 1.5f < 0.12f && std::abs(v - 0.5f) < 0.12f) return coral;
             return white;
         }},
        {"flag15", VerticalStripes({moss, cream, orange})},
    };
    std::vector<FlagPicture> out;
    for (const auto& [name, design] : designs)
        out.push_back(Paint(name, design));
    return out;
}

}  // namespace uiart
