// Draws the interface's pictures from shapes (signed distances, anti-aliased edges) and
// writes them as PNGs: uiart OUTPUT_DIR (normally resources/Canvas).
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AppIconArt.h"
#include "EndScreenArt.h"
#include "FlagArt.h"
#include "ShopArt.h"

namespace {

// Every picture is a stack of signed-distance shapes painted back to front on a Canvas, which
// turns distance into edge coverage and blends it into float pixels. Circle, Box and Segment give
// distances, Union and Cut combine them, and the drawing functions pass the results to Fill or
// Outlined. Given an output folder, main creates it first, then writes its own table of pictures,
// the shop's layers through Paint, the end screen and the flags, and stops with status 1 at the
// first failure. The --app-icons option takes a separate path that writes only the icons.
struct Rgba {
    float r, g, b, a;
};
constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kOutline{0.16f, 0.12f, 0.25f, 1};
constexpr Rgba kGold{1.0f, 0.78f, 0.18f, 1};
constexpr Rgba kGoldDark{0.85f, 0.52f, 0.08f, 1};

// A picture of size x size pixels, y up, coordinates in -1..1.
class Canvas {
  public:
    // The pixels start as all zeros, which is transparent black, so whatever no shape covers stays
    // see-through in the PNG. The product is computed as int before the cast, so size must stay at
    // or below 46340.
    explicit Canvas(int size) : _size(size), _px(static_cast<size_t>(size * size)) {}

    // Paints colour where the distance function is negative, blended over what is there.
    void Fill(const std::function<float(float, float)>& sdf, Rgba c) {
        // One pixel's width in picture units: the picture is 2 units wide, so at size 128 this is
        // 0.015625. Shapes therefore keep their proportions at any size, while the soft edge stays
        // one pixel wide.
        const float pixel = 2.0f / static_cast<float>(_size);
        for (int y = 0; y < _size; ++y)
            for (int x = 0; x < _size; ++x) {
                float u = (static_cast<float>(x) + 0.5f) * pixel - 1.0f;
                // Rows are stored top first but v points up, hence the flip: at size 128, row 0
                // has its centre at v = 0.992.
                float v = 1.0f - (static_cast<float>(y) + 0.5f) * pixel;
                float d = sdf(u, v);
                // Coverage falls from 1 to 0 across one pixel centred on the edge: half a pixel
                // inside gives 1, d = 0 gives 0.5, half a pixel outside gives 0. This relies on
                // sdf growing like a real distance near its edge.
                float cover = std::clamp(0.5f - d / pixel, 0.0f, 1.0f) * c.a;
                if (cover <= 0.0f) continue;
                Rgba& p = _px[static_cast<size_t>(y * _size + x)];
                // Colours are kept unmultiplied by alpha, so the blend divides by the resulting
                // alpha. White at cover 0.5 over an empty pixel gives a = 0.5 and colour 0.5 / 0.5
                // = 1, so edges stay white and don't darken towards the empty black.
                float a = cover + p.a * (1.0f - cover);
                auto mix = [&](float src, float dst) {
                    return a > 0.0f ? (src * cover + dst * p.a * (1.0f - cover)) / a : 0.0f;
                };
                // mix reads p.a through a reference. The whole new value is built before it is
                // assigned, so all three channels still see the old alpha.
                p = {mix(c.r, p.r), mix(c.g, p.g), mix(c.b, p.b), a};
            }
    }
    // A fill with an outline of width w around it.
    void Outlined(const std::function<float(float, float)>& sdf, Rgba c, float w) {
        // Subtracting w from the distance grows the shape by w on all sides. The grown shape has
        // to be painted first: the fill then covers its middle and leaves a rim of width w. A
        // translucent fill would let the outline colour show through.
        Fill([&](float x, float y) { return sdf(x, y) - w; }, kOutline);
        Fill(sdf, c);
    }
    bool Write(const std::string& path) const {
        std::vector<unsigned char> bytes(_px.size() * 4);
        for (size_t i = 0; i < _px.size(); ++i) {
            const Rgba& p = _px[i];
            auto q = [](float v) {
                // Clamping comes before the rounding so that the result fits a byte; 0.5 becomes
                // 127.5 and rounds to 128.
                return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            };
            bytes[i * 4 + 0] = q(p.r);
            bytes[i * 4 + 1] = q(p.g);
            bytes[i * 4 + 2] = q(p.b);
            bytes[i * 4 + 3] = q(p.a);
        }
        // The rows are packed without padding and already run top to bottom, as PNG wants them.
        // False means that the file could not be written.
        return stbi_write_png(path.c_str(), _size, _size, 4, bytes.data(), _size * 4) != 0;
    }

  private:
    int _size;
    std::vector<Rgba> _px;
};

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}
// hw and hh are half sizes that already include the rounding. The box is shrunk by round, the
// distance to that smaller box is taken, and round is subtracted again; so round should not exceed
// the smaller half size. With hw 0.5, hh 0.1 and round 0.03, a point 0.6 right of the centre gives
// qx = 0.13, and 0.13 - 0.03 = 0.1 outside.
float Box(float x, float y, float cx, float cy, float hw, float hh, float round) {
    float qx = std::abs(x - cx) - hw + round, qy = std::abs(y - cy) - hh + round;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           round;
}
// A thick line from (ax, ay) to (bx, by) with round ends.
float Segment(float x, float y, float ax, float ay, float bx, float by, float r) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // t is where the point projects onto the line, clamped so that beyond an end the nearest point
    // is that end, which rounds the caps. The two ends must differ, since the squared length is
    // the divisor.
    float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - r;
}

using Sdf = std::function<float(float, float)>;
// The nearer of the two shapes wins. Both are captured by value, so the result owns its parts and
// a caller may assign it back over one of them, as Finger, Key and Arrow do.
Sdf Union(Sdf a, Sdf b) {
    return [a, b](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
// Inside means inside a and outside b, so the order of the arguments matters.
Sdf Cut(Sdf a, Sdf b) {
    return [a, b](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

void LevelBox(Canvas& c, Rgba fill, Rgba rim) {
    // Adding to y before the test moves the shape down, so this translucent black box shows as a
    // shadow below the rim.
    c.Fill([](float x, float y) { return Box(x, y + 0.06f, 0, 0, 0.86f, 0.84f, 0.3f); },
           {0, 0, 0, 0.25f});
    c.Outlined([](float x, float y) { return Box(x, y, 0, 0, 0.84f, 0.84f, 0.3f); }, rim, 0.05f);
    // The face sits 0.05 above the centre, which leaves more rim below than above: 0.21 at the
    // bottom (-0.84 to -0.63) against 0.11 at the top.
    c.Fill([](float x, float y) { return Box(x, y, 0, 0.05f, 0.7f, 0.68f, 0.22f); }, fill);
}

void Coin(Canvas& c) {
    c.Outlined([](float x, float y) { return Circle(x, y, 0, 0, 0.88f); }, kGoldDark, 0.07f);
    // Raised by 0.05 like the face in LevelBox, so the dark edge is 0.19 thick below and 0.09
    // above.
    c.Fill([](float x, float y) { return Circle(x, y, 0, 0.05f, 0.74f); }, kGold);
    c.Fill([](float x, float y) { return Circle(x, y, 0, 0.05f, 0.5f) + 0.0f; },
           {1.0f, 0.9f, 0.45f, 1});
    c.Fill([](float x, float y) { return Box(x, y, 0, 0.05f, 0.12f, 0.34f, 0.1f); }, kGoldDark);
}

void Finger(Canvas& c) {
    // A hand pointing up: a finger over a palm with a folded thumb.
    Sdf hand =
        Union([](float x, float y) { return Segment(x, y, -0.05f, 0.75f, -0.05f, 0.0f, 0.17f); },
              [](float x, float y) { return Box(x, y, 0.1f, -0.45f, 0.42f, 0.42f, 0.25f); });
    hand = Union(
        hand, [](float x, float y) { return Segment(x, y, -0.35f, -0.25f, -0.55f, 0.02f, 0.13f); });
    // The parts are joined before outlining, so one outline runs round the whole hand; outlined
    // one by one, they would show lines across the joins. The fingertip reaches 0.92 and its
    // outline 0.99, which leaves almost no room before the picture's edge.
    c.Outlined(hand, kWhite, 0.07f);
    c.Fill([](float x, float y) { return Box(x, y, -0.05f, 0.62f, 0.08f, 0.06f, 0.04f); },
           {0.85f, 0.85f, 0.9f, 1});
}

void Key(Canvas& c) {
    // The hole is cut before the shaft is added, so the cut can't bite into the shaft. The shaft
    // starts at x = -0.2, within the ring's band (-0.26 to -0.06), and so stays out of the hole.
    Sdf ring = Cut([](float x, float y) { return Circle(x, y, -0.42f, 0, 0.36f); },
                   [](float x, float y) { return Circle(x, y, -0.42f, 0, 0.16f); });
    Sdf key = Union(ring, [](float x, float y) { return Box(x, y, 0.3f, 0, 0.5f, 0.1f, 0.03f); });
    key =
        Union(key, [](float x, float y) { return Box(x, y, 0.62f, -0.17f, 0.07f, 0.12f, 0.02f); });
    key =
        Union(key, [](float x, float y) { return Box(x, y, 0.42f, -0.14f, 0.06f, 0.09f, 0.02f); });
    c.Outlined(key, kGold, 0.06f);
}

void Skull(Canvas& c) {
    Sdf head = Union([](float x, float y) { return Circle(x, y, 0, 0.12f, 0.66f); },
                     [](float x, float y) { return Box(x, y, 0, -0.5f, 0.36f, 0.3f, 0.12f); });
    c.Outlined(head, {0.96f, 0.95f, 0.92f, 1}, 0.07f);
    // Eyes, nose and teeth are painted in the outline's colour over the finished head, so they
    // read as openings although they are opaque.
    for (float ex : {-0.26f, 0.26f})
        c.Fill([ex](float x, float y) { return Circle(x, y, ex, 0.08f, 0.17f); }, kOutline);
    c.Fill([](float x, float y) { return Box(x, y, 0, -0.2f, 0.07f, 0.1f, 0.05f); }, kOutline);
    for (float tx : {-0.16f, 0.0f, 0.16f})
        c.Fill([tx](float x, float y) { return Box(x, y, tx, -0.62f, 0.025f, 0.13f, 0.01f); },
               kOutline);
}

void Chest(Canvas& c) {
    Rgba wood{0.62f, 0.36f, 0.16f, 1}, lid{0.72f, 0.44f, 0.2f, 1};
    c.Outlined([](float x, float y) { return Box(x, y, 0, -0.25f, 0.8f, 0.45f, 0.1f); }, wood,
               0.06f);
    c.Outlined([](float x, float y) { return Box(x, y, 0, 0.35f, 0.8f, 0.25f, 0.22f); }, lid,
               0.06f);
    // This comes after the body and the lid, which overlap between y = 0.1 and 0.2, so the band
    // lies over both. The lock follows and covers the band's middle.
    c.Fill([](float x, float y) { return Box(x, y, 0, 0.0f, 0.8f, 0.07f, 0.02f); }, kGold);
    c.Outlined([](float x, float y) { return Box(x, y, 0, -0.05f, 0.14f, 0.18f, 0.05f); }, kGold,
               0.04f);
}

void Shine(Canvas& c) {
    // Twelve soft rays from the centre.
    c.Fill(
        [](float x, float y) {
            float a = std::atan2(y, x), r = std::hypot(x, y);
            // sin(6a) is zero at twelve angles in a turn, and each is the axis of a ray.
            // Multiplying by r keeps a ray about equally wide along its length, some 0.02 to each
            // side. Within 0.12 of the centre the value is negative at every angle, so the rays
            // merge there into a solid spot.
            float ray = std::abs(std::sin(a * 6.0f)) * r - 0.12f;
            return std::max(ray, r - 0.98f);
        },
        {1.0f, 0.95f, 0.6f, 0.55f});
}

void Speaker(Canvas& c, bool on) {
    Sdf body = Union([](float x, float y) { return Box(x, y, -0.45f, 0, 0.17f, 0.22f, 0.05f); },
                     [](float x, float y) {
                         // The cone: wider to the right.
                         float w = 0.22f + (x + 0.3f) * 0.9f;
                         return std::max(Box(x, y, -0.08f, 0, 0.26f, 0.6f, 0.0f), std::abs(y) - w);
                     });
    c.Outlined(body, kWhite, 0.06f);
    if (on) {
        for (float r : {0.42f, 0.68f})
            c.Outlined(
                [r](float x, float y) {
                    // A ring of radius r around (0.05, 0), 0.11 thick; the next line keeps only
                    // the part right of x = 0.3, which leaves an arc.
                    float d = std::abs(std::hypot(x - 0.05f, y) - r) - 0.055f;
                    return std::max(d, 0.3f - x);
                },
                kWhite, 0.05f);
    } else {
        c.Outlined([](float x, float y) { return Segment(x, y, 0.35f, -0.3f, 0.85f, 0.3f, 0.08f); },
                   {1.0f, 0.35f, 0.35f, 1}, 0.05f);
        c.Outlined([](float x, float y) { return Segment(x, y, 0.35f, 0.3f, 0.85f, -0.3f, 0.08f); },
                   {1.0f, 0.35f, 0.35f, 1}, 0.05f);
    }
}

void Phone(Canvas& c, bool on) {
    // The screen is a real opening, so the background shows through it. The outline also grows
    // inwards and narrows the opening by 0.06 on each side.
    Sdf phone = Cut([](float x, float y) { return Box(x, y, 0, 0, 0.34f, 0.62f, 0.12f); },
                    [](float x, float y) { return Box(x, y, 0, 0.02f, 0.22f, 0.44f, 0.04f); });
    c.Outlined(phone, kWhite, 0.06f);
    if (on) {
        for (float side : {-1.0f, 1.0f})
            for (float off : {0.55f, 0.75f})
                c.Outlined(
                    [side, off](float x, float y) {
                        return Segment(x, y, side * off, -0.25f, side * off, 0.25f, 0.05f);
                    },
                    kWhite, 0.04f);
    } else {
        c.Outlined([](float x, float y) { return Segment(x, y, -0.7f, -0.7f, 0.7f, 0.7f, 0.08f); },
                   {1.0f, 0.35f, 0.35f, 1}, 0.05f);
    }
}

// A shopping bag: a body wider at the bottom, two thin handles and a fold under the rim,
// so it cannot be read as a padlock.
void Bag(Canvas& c) {
    constexpr float kTop = 0.22f, kBottom = -0.78f, kTopHalf = 0.5f, kBottomHalf = 0.64f;
    Sdf body = [](float x, float y) {
        // The slanted sides as a half-plane through both corners, scaled to a distance.
        float dx = kBottomHalf - kTopHalf, dy = kTop - kBottom, len = std::hypot(dx, dy);
        // Using |x| makes one slanted side serve for both. With dx = 0.14 and dy = 1, the value is
        // 0 at the top corner (0.5, 0.22) and also at the bottom one (0.64, -0.78), where 0.14 * 1
        // - 1 * 0.14 cancels out.
        float side = ((std::abs(x) - kTopHalf) * dy + (y - kTop) * dx) / len;
        return std::max({side, y - kTop, kBottom - y});
    };
    // The handles are painted before the body so that the body and its outline cover their lower
    // ends.
    for (float s : {-1.0f, 1.0f}) {
        Sdf handle = [s](float x, float y) {
            float ring = std::abs(std::hypot(x - s * 0.24f, y - kTop) - 0.15f) - 0.04f;
            // Keeps only the ring's upper half, so each handle is an arch standing on the rim.
            return std::max(ring, kTop - y);
        };
        c.Outlined(handle, kWhite, 0.04f);
    }
    c.Outlined(body, {1.0f, 0.55f, 0.25f, 1}, 0.06f);
    c.Fill([](float x, float y) { return Box(x, y, 0, 0.08f, 0.5f, 0.035f, 0.03f); },
           {0.85f, 0.4f, 0.15f, 1});
    c.Fill([](float x, float y) { return Circle(x, y, 0, -0.3f, 0.2f); }, kGold);
}

void Arrow(Canvas& c) {
    Sdf shaft = [](float x, float y) { return Box(x, y, 0, 0, 0.7f, 0.07f, 0.05f); };
    // Each pass adds the two strokes of one arrowhead, so the arrow points both ways. All are
    // joined before outlining, and the tips with their outline end at 0.97.
    for (float s : {-1.0f, 1.0f}) {
        shaft = Union(shaft, [s](float x, float y) {
            return Segment(x, y, s * 0.85f, 0, s * 0.6f, 0.25f, 0.07f);
        });
        shaft = Union(shaft, [s](float x, float y) {
            return Segment(x, y, s * 0.85f, 0, s * 0.6f, -0.25f, 0.07f);
        });
    }
    c.Outlined(shaft, kWhite, 0.05f);
}

void Infinity(Canvas& c) {
    c.Outlined(
        [](float x, float y) {
            float a = std::abs(std::hypot(x + 0.42f, y) - 0.36f);
            float b = std::abs(std::hypot(x - 0.42f, y) - 0.36f);
            // Each ring reaches 0.36 + 0.06 = 0.42 from its centre at x = -0.42 or 0.42, so the
            // two just touch at x = 0. Changing one of these numbers alone would part them or make
            // them overlap.
            return std::min(a, b) - 0.06f;
        },
        kWhite, 0.04f);
}

// A death mark: a white cross with an outline (the game tints it red).
void Cross(Canvas& c) {
    Sdf cross =
        Union([](float x, float y) { return Segment(x, y, -0.6f, -0.6f, 0.6f, 0.6f, 0.2f); },
              [](float x, float y) { return Segment(x, y, -0.6f, 0.6f, 0.6f, -0.6f, 0.2f); });
    c.Outlined(cross, kWhite, 0.08f);
}

// A white rounded panel for tinted backgrounds, bars and buttons.
void Panel(Canvas& c) {
    // Stopping at 0.98 leaves a little over one pixel at size 128, so the soft edge isn't cut off
    // by the picture's border.
    c.Fill([](float x, float y) { return Box(x, y, 0, 0, 0.98f, 0.98f, 0.45f); }, kWhite);
}
void Disc(Canvas& c) {
    c.Fill([](float x, float y) { return Circle(x, y, 0, 0, 0.97f); }, kWhite);
}
void Ring(Canvas& c) {
    // The absolute value turns the circle's edge into the middle of a band, here from radius 0.68
    // to 0.92.
    c.Fill([](float x, float y) { return std::abs(Circle(x, y, 0, 0, 0.8f)) - 0.12f; }, kWhite);
}

// Draws pictures that are given as data through the same two Canvas calls. A layer with outline 0
// gets no dark rim, and later layers cover earlier ones.
void Paint(Canvas& c, const std::vector<shopart::Layer>& layers) {
    for (const shopart::Layer& l : layers) {
        if (l.outline > 0.0f)
            c.Outlined(l.shape, {l.r, l.g, l.b, l.a}, l.outline);
        else
            c.Fill(l.shape, {l.r, l.g, l.b, l.a});
    }
}

// Creates the output folder (and those above it), saying so when it cannot.
bool MakeFolder(const std::string& dir) {
    std::error_code ec;
    // With an error code the call reports failure instead of throwing. A folder that already
    // exists is no error, so the tool can be run again over its own output.
    std::filesystem::create_directories(dir, ec);
    if (ec)
        std::fprintf(stderr, "uiart: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return !ec;
}

// The page's home-screen icons at the two sizes a web app manifest asks for.
int WriteAppIcons(const std::string& dir) {
    if (!MakeFolder(dir)) return 1;
    for (int size : {192, 512}) {
        Canvas c(size);
        Paint(c, uiart::AppIcon());
        const std::string path = dir + "/icon-" + std::to_string(size) + ".png";
        if (!c.Write(path)) {
            std::fprintf(stderr, "uiart: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::printf("uiart: the app icons in %s\n", dir.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* kUsage =
        "usage: uiart OUTPUT_DIR | uiart --app-icons DIR (normally web)\n"
        "Writes the interface's pictures, the shop's and the end screen's art and the flags\n"
        "into OUTPUT_DIR, or the web page's icons into DIR.\n";
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // This has to come before the next check, which turns away every call that hasn't exactly one
    // argument.
    if (argc == 3 && std::string(argv[1]) == "--app-icons") return WriteAppIcons(argv[2]);
    // A leading dash is refused so that a mistyped option doesn't become a folder name. Wrong
    // usage exits with 2, a failed write with 1.
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string dir = argv[1];
    if (!MakeFolder(dir)) return 1;
    struct Picture {
        const char* name;
        int size;
        std::function<void(Canvas&)> draw;
    };
    // The names become file names, and the order here is only the order of writing. A new picture
    // needs just an entry; the total printed at the end follows from the table's size.
    const std::vector<Picture> pictures = {
        {"levelCompleted", 128,
         [](Canvas& c) {
             LevelBox(c, {0.3f, 0.78f, 0.35f, 1}, {0.2f, 0.55f, 0.25f, 1});
         }},
        {"levelCurrent", 128,
         [](Canvas& c) {
             LevelBox(c, {1.0f, 0.66f, 0.15f, 1}, {1.0f, 0.95f, 0.75f, 1});
         }},
        {"levelNext", 128,
         [](Canvas& c) {
             LevelBox(c, {0.55f, 0.6f, 0.75f, 1}, {0.4f, 0.44f, 0.58f, 1});
         }},
        {"coin", 128, Coin},
        {"finger", 128, Finger},
        {"key", 128, Key},
        {"skull", 128, Skull},
        {"chest", 128, Chest},
        {"shine", 256, Shine},
        {"soundOn", 128, [](Canvas& c) { Speaker(c, true); }},
        {"soundOff", 128, [](Canvas& c) { Speaker(c, false); }},
        {"hapticOn", 128, [](Canvas& c) { Phone(c, true); }},
        {"hapticOff", 128, [](Canvas& c) { Phone(c, false); }},
        {"shop", 128, Bag},
        {"arrow", 128, Arrow},
        {"infinity", 128, Infinity},
        {"panel", 128, Panel},
        {"cross", 128, Cross},
        {"disc", 128, Disc},
        {"ring", 128, Ring},
    };
    for (const Picture& p : pictures) {
        Canvas c(p.size);
        p.draw(c);
        const std::string path = dir + "/" + p.name + ".png";
        if (!c.Write(path)) {
            std::fprintf(stderr, "uiart: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    const std::vector<shopart::Picture> shop = shopart::Pictures();
    for (const shopart::Picture& p : shop) {
        Canvas c(p.size);
        Paint(c, p.layers);
        const std::filesystem::path path = std::filesystem::path(dir) / (p.name + ".png");
        std::error_code ec;
        // A shop picture's name may hold a folder, as in "Shop/Hat0", so its parent is created
        // before writing. Repeating this for each picture does no harm.
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec || !c.Write(path.string())) {
            std::fprintf(stderr, "uiart: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    const int endScreen = WriteEndScreenArt(dir);
    // This check also protects the sum below, where the count is cast to an unsigned type.
    if (endScreen < 0) return 1;
    // The flags go in their own folder, so the gameplay manager's list reads as one set.
    const std::string flagDir = dir + "/Flags";
    std::error_code ec;
    std::filesystem::create_directories(flagDir, ec);
    const std::vector<uiart::FlagPicture> flags = uiart::Flags();
    for (const uiart::FlagPicture& f : flags) {
        const std::string path = flagDir + "/" + f.name + ".png";
        // ec still holds the result of creating the folder; it is tested first, so a failure there
        // is reported against the first flag and no write is tried. rgba must hold width * height
        // * 4 bytes.
        if (ec || !stbi_write_png(path.c_str(), f.width, f.height, 4, f.rgba.data(), f.width * 4)) {
            std::fprintf(stderr, "uiart: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::printf("uiart: %zu pictures and %zu flags in %s\n",
                pictures.size() + shop.size() + static_cast<size_t>(endScreen), flags.size(),
                dir.c_str());
    return 0;
}
