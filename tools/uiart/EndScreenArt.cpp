// The end screen's pictures: rays, ribbon, broken heart, the multiplier slider's arch and
// its three zones, the pointer, the buttons and their glow. Drawn from signed distances in
// canvas units, so each picture matches the rectangle the end screen's template gives it.
#include "EndScreenArt.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Channels run from 0 to 1 and colour is not multiplied by alpha; Fill divides by the resulting
// alpha to keep it so.
struct Rgba {
    float r, g, b, a;
};
using Sdf = std::function<float(float, float)>;

constexpr float kPi = 3.14159265f;
constexpr Rgba kInk{0.16f, 0.1f, 0.28f, 1};

// A picture of w x h canvas units drawn at `scale` pixels per unit, y up, origin centred.
class Picture {
  public:
    // The pixel size is truncated to whole pixels: 640 x 150 at 1.5 gives 960 x 225. The pixels
    // start as all zeros, which is fully transparent.
    Picture(float w, float h, float scale)
        : _w(static_cast<int>(w * scale)),
          _h(static_cast<int>(h * scale)),
          _scale(scale),
          _px(static_cast<size_t>(_w * _h)) {}

    // Paints where the distance is negative; `colour` may vary over the picture.
    void Fill(const Sdf& sdf, const std::function<Rgba(float, float)>& colour) {
        // One pixel in canvas units. Edges are softened over this width, so they look equally
        // sharp at any scale.
        const float pixel = 1.0f / _scale;
        for (int y = 0; y < _h; ++y)
            for (int x = 0; x < _w; ++x) {
                // Samples at the pixel's centre. At 512 pixels and scale 2, the first column lies
                // at (0.5 - 256) / 2 = -127.75.
                const float u = (static_cast<float>(x) + 0.5f - _w * 0.5f) * pixel;
                // Rows are stored top first while v grows upwards, hence the flipped sign.
                const float v = (_h * 0.5f - static_cast<float>(y) - 0.5f) * pixel;
                const float d = sdf(u, v);
                // Coverage is already 0 half a pixel outside the edge, so this skips work without
                // changing the picture.
                if (d > pixel) continue;
                const Rgba c = colour(u, v);
                // Coverage is 1 from half a pixel inside, 0.5 on the edge and 0 from half a pixel
                // outside. The function must therefore measure in canvas units; one that rises
                // faster gives a harder edge.
                const float cover = std::clamp(0.5f - d / pixel, 0.0f, 1.0f) * c.a;
                if (cover <= 0.0f) continue;
                Rgba& p = _px[static_cast<size_t>(y * _w + x)];
                // Source-over blending. Coverage is above zero here, so the division by `a` below
                // is sound.
                const float a = cover + p.a * (1.0f - cover);
                // The old colour counts only by its own alpha. On an untouched pixel the result is
                // src * cover / cover = src, so the black of empty pixels does not darken soft
                // edges.
                auto mix = [&](float src, float dst) {
                    return (src * cover + dst * p.a * (1.0f - cover)) / a;
                };
                p = {mix(c.r, p.r), mix(c.g, p.g), mix(c.b, p.b), a};
            }
    }
    void Fill(const Sdf& sdf, Rgba c) {
        Fill(sdf, [c](float, float) { return c; });
    }
    bool Write(const std::string& path) const {
        std::vector<unsigned char> bytes(_px.size() * 4);
        for (size_t i = 0; i < _px.size(); ++i) {
            const Rgba& p = _px[i];
            const float channel[4] = {p.r, p.g, p.b, p.a};
            for (int k = 0; k < 4; ++k)
                bytes[i * 4 + static_cast<size_t>(k)] = static_cast<unsigned char>(
                    std::lround(std::clamp(channel[k], 0.0f, 1.0f) * 255.0f));
        }
        return stbi_write_png(path.c_str(), _w, _h, 4, bytes.data(), _w * 4) != 0;
    }

  private:
    int _w, _h;
    float _scale;
    std::vector<Rgba> _px;
};

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}
// hw and hh are half sizes that include the rounding: 204 x 56 with a radius of 40 has a straight
// core of 164 x 16. Keep `round` no larger than the smaller half size; when equal to it, the ends
// become half circles.
float Box(float x, float y, float cx, float cy, float hw, float hh, float round) {
    const float qx = std::abs(x - cx) - hw + round, qy = std::abs(y - cy) - hh + round;
    // The first term is the distance outside, corners included; the second is the negative depth
    // inside. Only one of them is nonzero at a time.
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           round;
}
// Moves the edge outwards by `by`. The pictures paint the grown shape in ink first and the shape
// itself over it, so just the margin stays visible as an outline. The function is held by copy, as
// the result outlives this call.
Sdf Grow(Sdf s, float by) {
    return [s, by](float x, float y) { return s(x, y) - by; };
}
// Clamping t makes a gradient hold its end colours beyond its range instead of running past them.
Rgba Mix(Rgba a, Rgba b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
// Top to bottom over the height h, centred on cy.
std::function<Rgba(float, float)> Vertical(Rgba top, Rgba bottom, float cy, float h) {
    // y points up, so the top colour is reached at cy + h / 2. Captured by value because the
    // parameters are gone by the time the colour is asked for.
    return [=](float, float y) { return Mix(bottom, top, (y - cy) / h + 0.5f); };
}

// The slider's arch: a band of a circle centred below the picture, so that it follows the
// pointer's swing. Angles are measured from straight up; the band ends at +-kArchEnd.
constexpr float kArchCentreY = -606.0f;  // from the picture's centre, 64 units under the slider's
// Radii from that centre: straight above it the band runs from y = 581 - 606 = -25 to y = 625 -
// 606 = 19.
constexpr float kArchOuter = 625.0f;
constexpr float kArchInner = 581.0f;
constexpr float kArchEnd = 0.37f;  // radians: the band reaches 225 units out

// The arguments of atan2 are swapped from the usual order, which puts zero straight up and
// positive angles to the right.
float ArchAngle(float x, float y) {
    return std::atan2(x, y - kArchCentreY);
}
// The band between two angles (from -kArchEnd to kArchEnd), with round ends.
float ArchBand(float x, float y, float from, float to, float inner, float outer) {
    // Treats the band as a bent box: one axis is the distance across it from the middle radius,
    // the other the distance along it past the nearer end.
    const float r = std::hypot(x, y - kArchCentreY);
    const float mid = (inner + outer) * 0.5f, half = (outer - inner) * 0.5f;
    const float radial = std::abs(r - mid) - half;
    const float a = ArchAngle(x, y);
    // Turns an angle into a length at the middle radius, 603, so that both axes are in canvas
    // units and can be combined.
    const float along = std::max(from - a, a - to) * mid;
    return std::hypot(std::max(radial, 0.0f), std::max(along, 0.0f)) +
           std::min(std::max(radial, along), 0.0f);
}
// Where the pointer's tip is at each zone bound, as an angle on the arch: the swing's eased
// fraction (in-out sine) of the 336 units it crosses.
float BoundAngle(float timeFraction) {
    // The swing runs from x = 168 on the right to -168 on the left. A fraction of 0.25 eases to
    // 0.146, which gives x = 118.8 and an angle of about 0.198; 0.5 gives x = 0, straight up.
    const float eased = (1.0f - std::cos(kPi * timeFraction)) * 0.5f;
    const float x = 168.0f - 336.0f * eased;
    return std::asin(x / ((kArchInner + kArchOuter) * 0.5f));
}

// Each span gets a gradient, dark at the inner radius and light at the outer, then a translucent
// highlight. Keeping 3 units inside the arch's radii leaves a strip of the frame's ink showing
// along both curved edges.
void Zone(Picture& p, const std::vector<std::pair<float, float>>& spans, Rgba light, Rgba dark) {
    for (auto [from, to] : spans) {
        auto band = [from, to](float x, float y) {
            return ArchBand(x, y, from, to, kArchInner + 3.0f, kArchOuter - 3.0f);
        };
        p.Fill(band, [light, dark](float x, float y) {
            const float r = std::hypot(x, y - kArchCentreY);
            return Mix(dark, light, (r - kArchInner) / (kArchOuter - kArchInner));
        });
        // A highlight along the outer edge.
        p.Fill(
            [from, to](float x, float y) {
                return ArchBand(x, y, from, to, kArchOuter - 14.0f, kArchOuter - 8.0f);
            },
            {1, 1, 1, 0.35f});
    }
}

// Expects 0 <= a <= b. The left span swaps its bounds as well as their signs, so `from` stays
// below `to` as ArchBand needs.
std::vector<std::pair<float, float>> Mirrored(float a, float b) {
    return {{-b, -a}, {a, b}};
}

// Builds the table of pictures, then draws and writes them in order. It stops at the first one
// that fails; those already written stay on disk and are counted.
bool WriteAll(const std::string& dir, int& count) {
    // w and h are canvas units; scale changes just the resolution, so the drawing code never deals
    // with pixels.
    struct Item {
        const char* name;
        float w, h, scale;
        std::function<void(Picture&)> draw;
    };
    // The zone bounds of the swing's time fractions, as angles on the arch (left is
    // negative: the swing starts on the right).
    const float aRedYellow = std::abs(BoundAngle(0.25f));
    // The two bounds come to about 0.198 and 0.044. Green thus fills the middle up to 0.044 on
    // either side, yellow goes on to 0.198 and red to kArchEnd. Neighbours use the same value, so
    // the zones meet without a gap.
    const float aYellowGreen = std::abs(BoundAngle(0.45f));
    const Rgba red{0.93f, 0.22f, 0.25f, 1}, redDark{0.62f, 0.08f, 0.16f, 1};
    const Rgba yellow{1.0f, 0.8f, 0.16f, 1}, yellowDark{0.86f, 0.5f, 0.05f, 1};
    const Rgba green{0.36f, 0.88f, 0.3f, 1}, greenDark{0.1f, 0.55f, 0.16f, 1};

    const std::vector<Item> items = {
        {"endRays", 256, 256, 2,
         [](Picture& p) {
             p.Fill(
                 [](float x, float y) {
                     const float a = std::atan2(y, x), r = std::hypot(x, y);
                     // The sine of eight times the angle is zero in 16 directions, and a ray lies
                     // around each. Multiplying by r keeps the rays from widening outwards: far
                     // from the centre each reaches about 14 / 8 = 1.75 units to either side.
                     // Within r = 14 everything is filled.
                     const float ray = std::abs(std::sin(a * 8.0f)) * r - 14.0f;
                     // The larger of two distances is their overlap: the rays are cut off by a
                     // disc that stays 2 units inside the picture's edge.
                     return std::max(ray, r - 126.0f);
                 },
                 [](float x, float y) {
                     const float r = std::hypot(x, y) / 126.0f;
                     // Solid up to a tenth of the radius, then fading to an alpha of 0.1 at the
                     // rim.
                     return Rgba{1, 1, 1, std::clamp(1.1f - r, 0.0f, 1.0f)};
                 });
             p.Fill([](float x, float y) { return Circle(x, y, 0, 0, 40); },
                    [](float x, float y) {
                        return Rgba{1, 1, 1,
                                    std::clamp(1.0f - std::hypot(x, y) / 40.0f, 0.0f, 1.0f) * 0.8f};
                    });
         }},
        {"endRibbon", 640, 150, 1.5f,
         [](Picture& p) {
             const Rgba face{0.95f, 0.3f, 0.36f, 1}, faceDark{0.78f, 0.14f, 0.26f, 1};
             const Rgba tail{0.74f, 0.13f, 0.25f, 1}, fold{0.45f, 0.05f, 0.16f, 1};
             // The band bows up in the middle.
             auto bow = [](float x) { return std::cos(x / 300.0f * kPi * 0.5f) * 10.0f; };
             // Tails behind the band's ends, lower, with a notch cut into their outer ends.
             for (float s : {-1.0f, 1.0f}) {
                 auto tailShape = [s](float x, float y) {
                     const float box = Box(x, y, s * 262.0f, -30.0f, 50.0f, 34.0f, 4.0f);
                     const float notch = (s * x - 312.0f) + std::abs(y + 30.0f) * 0.8f;
                     return std::max(box, notch);
                 };
                 p.Fill(Grow(tailShape, 5), kInk);
                 p.Fill(tailShape, tail);
                 // The fold where the band turns under.
                 p.Fill(
                     [s](float x, float y) {
                         return std::max(Box(x, y, s * 232.0f, -48.0f, 20.0f, 16.0f, 0.0f),
                                         (s * x - 212.0f) * 0.8f + (y + 64.0f));
                     },
                     fold);
             }
             // Subtracting the bow from y lifts the shape: by 10 units in the middle and about 2.6
             // at the ends, x = 250. Drawn after the tails, the band covers their inner ends.
             auto band = [bow](float x, float y) { return Box(x, y - bow(x), 0, 8, 250, 46, 14); };
             p.Fill(Grow(band, 5), kInk);
             p.Fill(band, Vertical(face, faceDark, 12, 92));
             // Uses the same bow as the band, so the highlight runs parallel to its top edge.
             p.Fill([bow](float x, float y) { return Box(x, y - bow(x), 0, 40, 234, 6, 6); },
                    {1, 1, 1, 0.3f});
         }},
        {"endHeart", 300, 300, 1.5f,
         [](Picture& p) {
             // Two lobes over a point, split by a zigzag crack.
             auto heart = [](float x, float y) {
                 const float lobes = std::min(Circle(x, y, -52, 40, 66), Circle(x, y, 52, 40, 66));
                 const float point = std::max(Box(x, y, 0, -10, 118, 60, 0),
                                              (std::abs(x) * 0.95f - (y + 118.0f) * 0.86f));
                 return std::min(lobes, std::max(point, -(y - 40.0f) - 200.0f));
             };
             auto crack = [](float x, float y) {
                 // A triangle wave between -15 and 15 that repeats every 60 units of height.
                 // Adding 200 keeps the value positive over the whole picture, so abs does not
                 // mirror the pattern part of the way.
                 const float zig = std::abs(std::fmod(std::abs(y + 200.0f), 60.0f) - 30.0f) - 15.0f;
                 // The crack's middle swings 13.5 units to either side, and the crack is 10 units
                 // wide.
                 return std::abs(x - zig * 0.9f) - 5.0f;
             };
             // A soft halo, painted first so that it lies behind the heart. Its alpha falls from
             // 0.5 at the centre to 0 at the rim, so no edge shows.
             p.Fill([](float x, float y) { return Circle(x, y, 0, -6, 142); },
                    [](float x, float y) {
                        const float r = std::hypot(x, y + 6) / 142.0f;
                        return Rgba{0.35f, 0.45f, 1.0f, std::clamp(0.5f - r * 0.5f, 0.0f, 1.0f)};
                    });
             p.Fill(Grow(heart, 7), kInk);
             // Negating a distance swaps inside and outside, so this max takes the crack out of
             // the heart. The ink painted just before shows through the gap.
             p.Fill([=](float x, float y) { return std::max(heart(x, y), -crack(x, y)); },
                    Vertical({0.62f, 0.66f, 0.86f, 1}, {0.36f, 0.38f, 0.6f, 1}, 0, 220));
         }},
        {"endSliderFrame", 520, 150, 2,
         [](Picture& p) {
             p.Fill(
                 [](float x, float y) {
                     // Reading the arch at y + 6 draws it 6 units lower, as a shadow under the
                     // frame.
                     return ArchBand(x, y + 6.0f, -kArchEnd, kArchEnd, kArchInner - 6,
                                     kArchOuter + 6);
                 },
                 {0, 0, 0, 0.3f});
             p.Fill(
                 [](float x, float y) {
                     return ArchBand(x, y, -kArchEnd, kArchEnd, kArchInner - 7, kArchOuter + 7);
                 },
                 kInk);
         }},
        {"endZoneRed", 520, 150, 2,
         [=](Picture& p) { Zone(p, Mirrored(aRedYellow, kArchEnd), red, redDark); }},
        {"endZoneYellow", 520, 150, 2,
         [=](Picture& p) { Zone(p, Mirrored(aYellowGreen, aRedYellow), yellow, yellowDark); }},
        {"endZoneGreen", 520, 150, 2,
         [=](Picture& p) {
             Zone(p, {{-aYellowGreen, aYellowGreen}}, green, greenDark);
         }},
        {"endPointer", 56, 72, 4,
         [](Picture& p) {
             // Pointing down: the tip is at the bottom centre.
             auto pointer = [](float x, float y) {
                 const float head = std::max(y - 4.0f, std::abs(x) * 0.8f - (y + 34.0f) * 0.75f);
                 // The shaft reaches down to y = -4 while the head goes up to 4, so the two
                 // overlap and the outline has no seam between them.
                 const float shaft = Box(x, y, 0, 14, 10, 18, 4);
                 return std::min(head, shaft);
             };
             p.Fill(Grow(pointer, 4), kInk);
             p.Fill(pointer, Vertical({1, 1, 1, 1}, {0.86f, 0.86f, 0.94f, 1}, 0, 64));
         }},
        {"endButton", 420, 130, 2,
         [](Picture& p) {
             p.Fill([](float x, float y) { return Box(x, y, 0, -8, 204, 56, 40); }, kInk);
             // Sits 9 units lower than the face drawn next, so a dark green lip stays visible
             // below it.
             p.Fill([](float x, float y) { return Box(x, y, 0, -5, 198, 52, 36); },
                    {0.12f, 0.55f, 0.2f, 1});
             p.Fill([](float x, float y) { return Box(x, y, 0, 4, 198, 52, 36); },
                    Vertical({0.55f, 0.95f, 0.38f, 1}, {0.24f, 0.74f, 0.26f, 1}, 4, 104));
             p.Fill([](float x, float y) { return Box(x, y, 0, 34, 170, 12, 12); },
                    {1, 1, 1, 0.28f});
         }},
        {"endPill", 320, 76, 2,
         [](Picture& p) {
             p.Fill([](float x, float y) { return Box(x, y, 0, 0, 156, 34, 34); },
                    {0.1f, 0.06f, 0.22f, 0.55f});
             // The absolute value turns the filled shape into a line along its edge, 1.5 units to
             // either side.
             p.Fill([](float x, float y) { return std::abs(Box(x, y, 0, 0, 154, 32, 32)) - 1.5f; },
                    {1, 1, 1, 0.35f});
         }},
        {"endGlow", 200, 100, 2,
         [](Picture& p) {
             p.Fill([](float x, float y) { return Box(x, y, 0, 0, 99, 49, 49); },
                    [](float x, float y) {
                        // Alpha reaches 0 on the ellipse that just fits the box, so the box's own
                        // outline never shows.
                        const float r = std::hypot(x / 99.0f, y / 49.0f);
                        return Rgba{1, 1, 1, std::clamp(1.0f - r, 0.0f, 1.0f)};
                    });
         }},
        {"endCard", 640, 330, 1.5f,
         [](Picture& p) {
             p.Fill([](float x, float y) { return Box(x, y, 0, -8, 312, 156, 40); },
                    {0, 0, 0, 0.3f});
             p.Fill([](float x, float y) { return Box(x, y, 0, 0, 314, 160, 42); }, kInk);
             // 8 units smaller on each side than the ink below it, which leaves an even outline.
             p.Fill([](float x, float y) { return Box(x, y, 0, 0, 306, 152, 36); },
                    Vertical({0.3f, 0.33f, 0.66f, 1}, {0.18f, 0.18f, 0.44f, 1}, 0, 304));
             p.Fill([](float x, float y) { return Box(x, y, 0, 118, 290, 26, 22); },
                    {1, 1, 1, 0.08f});
         }},
        {"endVideo", 56, 56, 4,
         [](Picture& p) {
             auto camera = [](float x, float y) {
                 const float body = Box(x, y, -5, 0, 16, 13, 4);
                 // A wedge that opens to the right: its half height grows from 4 at x = 8 to 15.9
                 // at x = 25. The body ends at x = 11, so the two overlap.
                 const float lens = std::max(x - 25.0f, std::abs(y) - (x - 8.0f) * 0.7f - 4.0f);
                 return std::min(body, std::max(lens, 8.0f - x));
             };
             p.Fill(Grow(camera, 3), kInk);
             p.Fill(camera, {1, 1, 1, 1});
         }},
    };
    for (const Item& item : items) {
        Picture picture(item.w, item.h, item.scale);
        item.draw(picture);
        const std::string path = dir + "/" + item.name + ".png";
        if (!picture.Write(path)) {
            std::fprintf(stderr, "uiart: cannot write %s\n", path.c_str());
            return false;
        }
        ++count;
    }
    return true;
}

}  // namespace

int WriteEndScreenArt(const std::string& dir) {
    int count = 0;
    // After a failure count holds just the pictures written before it, so -1 is returned in its
    // place.
    return WriteAll(dir, count) ? count : -1;
}
