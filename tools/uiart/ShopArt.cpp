/*
 * Builds the shop's pictures as data; no pixel is computed here. Small distance functions give the
 * signed distance to one simple form, and the combiners wrap them into closures that own their
 * operands, so a Shape stays valid after the function that built it has returned. Each picture
 * function returns its layers in painting order, and many rely on a later layer hiding the joint
 * or base of an earlier one. Pictures() names the results and hands them to the painter, which
 * calls every shape once or twice per pixel, depending on its outline.
 */
#include "ShopArt.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Front views of the shop's hats, shirts in each skin's colours, a padlock and a screen
// with a play mark. Colours follow the hats' models and the skins' materials.
namespace shopart {
namespace {

// In picture units: a picture is 2 units wide, so at 128 pixels 0.05 comes to 3.2 pixels.
constexpr float kLine = 0.05f;
constexpr int kSize = 128;

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}
// hw and hh are half sizes with the rounding included: the box is shrunk by round, then the
// distance is grown by it again. At x = cx + hw on the middle line qx equals round, so the result
// is round - round = 0. Keep round no larger than either half size, or the box comes out smaller
// than asked.
float Box(float x, float y, float cx, float cy, float hw, float hh, float round) {
    float qx = std::abs(x - cx) - hw + round, qy = std::abs(y - cy) - hh + round;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           round;
}
// Close enough to a distance for edges: the circle's distance squeezed by the radii.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    // The zero line is exact, but away from it only the shorter axis gives true distances. With
    // radii 0.9 and 0.2, a point 0.09 past the long end gives (1.1 - 1) * 0.2 = 0.02.
    return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1.0f) * std::min(rx, ry);
}
float Segment(float x, float y, float ax, float ay, float bx, float by, float r) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // t is the nearest point's place along the line. The clamp holds it between the two ends,
    // which makes them round. The ends must differ, or this divides by zero.
    float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - r;
}
// A convex polygon, corners counter-clockwise.
Shape Polygon(std::vector<std::pair<float, float>> corners) {
    // Every edge counts as a half-plane and the largest distance wins. Past a corner that is less
    // than the true distance, so outlines end in sharp points instead of round ones.
    return [corners = std::move(corners)](float x, float y) {
        float d = -1e9f;
        for (size_t i = 0; i < corners.size(); ++i) {
            auto [ax, ay] = corners[i];
            auto [bx, by] = corners[(i + 1) % corners.size()];
            float ex = bx - ax, ey = by - ay, len = std::hypot(ex, ey);
            // Positive on the right of the edge, which is outside for counter-clockwise corners.
            // For an edge running right along y = -0.3 this is -(y + 0.3), so y = -0.4 gives 0.1,
            // outside. Clockwise corners would flip the sign, and a repeated corner would make len
            // zero.
            d = std::max(d, ((x - ax) * ey - (y - ay) * ex) / len);
        }
        return d;
    };
}
// Intersects the shape with the half-plane over y0, leaving a flat lower edge that is outlined
// like the rest.
Shape Above(Shape s, float y0) {
    return [s = std::move(s), y0](float x, float y) { return std::max(s(x, y), y0 - y); };
}
// The joined shape has a single outline round both parts, while two separate layers would show a
// seam where they meet.
Shape Union(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) {
        return std::min(a(x, y), b(x, y));
    };
}
// What b removes stays see-through, but an outline grows into the hole as well and narrows it by
// the outline's width on each side.
Shape Cut(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) {
        return std::max(a(x, y), -b(x, y));
    };
}
// Adds the reflection across x = 0, so the caller describes the right-hand side alone.
Shape Mirrored(Shape s) {
    return [s = std::move(s)](float x, float y) { return std::min(s(x, y), s(-x, y)); };
}

struct Rgb {
    float r, g, b;
};
// Layers made here are opaque. An outline of 0 makes the painter use a plain fill.
Layer L(Shape s, Rgb c, float outline = kLine) {
    return {std::move(s), c.r, c.g, c.b, 1.0f, outline};
}

const Rgb kRed{0.92f, 0.22f, 0.24f}, kRedDark{0.70f, 0.12f, 0.16f};
const Rgb kTeal{0.16f, 0.66f, 0.62f}, kTealLight{0.85f, 0.97f, 0.95f};
const Rgb kKhaki{0.72f, 0.66f, 0.42f}, kKhakiDark{0.56f, 0.50f, 0.30f};
const Rgb kStraw{0.98f, 0.84f, 0.46f}, kStrawDark{0.86f, 0.68f, 0.30f};
const Rgb kChef{0.98f, 0.98f, 0.98f}, kChefShade{0.88f, 0.90f, 0.94f};
const Rgb kBlack{0.12f, 0.11f, 0.14f};
const Rgb kGold{1.0f, 0.80f, 0.16f}, kGoldDark{0.92f, 0.60f, 0.08f};
const Rgb kSteel{0.66f, 0.70f, 0.76f}, kHorn{0.97f, 0.93f, 0.80f};
const Rgb kGem{0.85f, 0.10f, 0.35f}, kPink{1.0f, 0.46f, 0.70f};
const Rgb kWhite{1.0f, 1.0f, 1.0f};

// The ellipse is cut at its own centre, leaving the upper half as the dome. The peak runs from x =
// -0.3 to 0.9 and, painted later, covers the dome's flat edge.
std::vector<Layer> Cap() {
    return {
        L(Above([](float x, float y) { return Ellipse(x, y, -0.05f, -0.2f, 0.6f, 0.58f); }, -0.2f),
          kRed),
        L([](float x, float y) { return Box(x, y, 0.3f, -0.26f, 0.6f, 0.09f, 0.07f); }, kRedDark),
        L([](float x, float y) { return Circle(x, y, -0.05f, 0.42f, 0.08f); }, kRedDark)};
}

// The band is wider than the cap and spans y = -0.59 to -0.25, hiding the cap's rounded bottom at
// -0.5.
std::vector<Layer> Beanie() {
    return {
        L([](float x, float y) { return Box(x, y, 0, 0.0f, 0.6f, 0.5f, 0.4f); }, kTeal),
        L([](float x, float y) { return Box(x, y, 0, -0.42f, 0.68f, 0.17f, 0.08f); }, kTealLight),
        L([](float x, float y) { return Circle(x, y, 0, 0.6f, 0.18f); }, kTealLight)};
}

std::vector<Layer> BucketHat() {
    return {
        L(Polygon({{-0.42f, -0.3f}, {0.42f, -0.3f}, {0.3f, 0.38f}, {-0.3f, 0.38f}}), kKhaki),
        L(Polygon({{-0.85f, -0.5f}, {0.85f, -0.5f}, {0.5f, -0.22f}, {-0.5f, -0.22f}}), kKhakiDark)};
}

// The brim comes first so that the crown stands in front of it. The ribbon is 0.01 wider on each
// side than the crown, so it covers the crown's edges.
std::vector<Layer> StrawHat() {
    return {L([](float x, float y) { return Ellipse(x, y, 0, -0.3f, 0.9f, 0.2f); }, kStrawDark),
            L([](float x, float y) { return Box(x, y, 0, 0.0f, 0.42f, 0.34f, 0.14f); }, kStraw),
            L([](float x, float y) { return Box(x, y, 0, -0.17f, 0.43f, 0.08f, 0.02f); }, kRed)};
}

// The three puffs are separate layers on purpose: each keeps its outline, and the middle one
// overlaps its neighbours. A Union would lose those inner lines.
std::vector<Layer> ChefHat() {
    return {
        L([](float x, float y) { return Circle(x, y, -0.34f, 0.1f, 0.3f); }, kChef),
        L([](float x, float y) { return Circle(x, y, 0.34f, 0.1f, 0.3f); }, kChef),
        L([](float x, float y) { return Circle(x, y, 0, 0.3f, 0.38f); }, kChef),
        L([](float x, float y) { return Box(x, y, 0, -0.42f, 0.42f, 0.22f, 0.06f); }, kChefShade)};
}

std::vector<Layer> TopHat() {
    return {L([](float x, float y) { return Box(x, y, 0, 0.08f, 0.44f, 0.58f, 0.05f); }, kBlack),
            L([](float x, float y) { return Box(x, y, 0, -0.3f, 0.45f, 0.1f, 0.02f); }, kRed),
            L([](float x, float y) { return Box(x, y, 0, -0.58f, 0.8f, 0.08f, 0.06f); }, kBlack)};
}

std::vector<Layer> Crown() {
    // The five spikes are joined into one shape so that no outline runs between them. Neighbours
    // overlap at the base: the middle one starts at x = -0.16 and the one to its left ends at
    // -0.14.
    Shape spikes = Polygon({{-0.62f, -0.3f}, {-0.38f, -0.3f}, {-0.56f, 0.45f}});
    for (float cx : {-0.3f, 0.0f, 0.3f}) {
        Shape spike = Polygon({{cx - 0.16f, -0.3f}, {cx + 0.16f, -0.3f}, {cx, 0.55f}});
        spikes = Union(spikes, spike);
    }
    spikes = Union(spikes, Polygon({{0.38f, -0.3f}, {0.62f, -0.3f}, {0.56f, 0.45f}}));
    std::vector<Layer> out = {
        L(spikes, kGold),
        L([](float x, float y) { return Box(x, y, 0, -0.42f, 0.66f, 0.2f, 0.05f); }, kGoldDark)};
    // The gems take a thinner outline, since 0.05 would be heavy round a radius of 0.09.
    for (float cx : {-0.36f, 0.0f, 0.36f})
        out.push_back(
            L([cx](float x, float y) { return Circle(x, y, cx, -0.42f, 0.09f); }, kGem, 0.03f));
    return out;
}

std::vector<Layer> VikingHelmet() {
    // Two strokes sharing the point (0.8, 0.25), the upper one thinner, make a bent horn. Its root
    // lies inside the dome, which is painted later and hides it.
    Shape horn = [](float x, float y) {
        return std::min(Segment(x, y, 0.45f, -0.15f, 0.8f, 0.25f, 0.11f),
                        Segment(x, y, 0.8f, 0.25f, 0.74f, 0.68f, 0.06f));
    };
    return {
        L(Mirrored(horn), kHorn),
        L(Above([](float x, float y) { return Ellipse(x, y, 0, -0.3f, 0.62f, 0.7f); }, -0.3f),
          kSteel),
        L([](float x, float y) { return Box(x, y, 0, 0.0f, 0.07f, 0.36f, 0.03f); }, kGoldDark),
        L([](float x, float y) { return Box(x, y, 0, -0.36f, 0.66f, 0.1f, 0.04f); }, kGoldDark)};
}

std::vector<Layer> PartyHat() {
    return {L(Polygon({{-0.45f, -0.6f}, {0.45f, -0.6f}, {0.0f, 0.55f}}), kPink),
            L([](float x, float y) { return Box(x, y, 0, -0.56f, 0.5f, 0.08f, 0.04f); }, kGold),
            L([](float x, float y) { return Circle(x, y, 0, 0.62f, 0.15f); }, kGold)};
}

// A shirt with short sleeves, in a skin's main colour, its shadow tint on the sleeves.
std::vector<Layer> Shirt(Rgb main, Rgb dim) {
    // The sleeves start inside the body's outline at (0.38, 0.36), and the body is painted over
    // them, so their inner ends do not show.
    Shape sleeves =
        Mirrored([](float x, float y) { return Segment(x, y, 0.38f, 0.36f, 0.74f, 0.04f, 0.18f); });
    // The neckline is a circle cut from the body's top edge at 0.5, reaching down to 0.36.
    Shape body = Cut([](float x, float y) { return Box(x, y, 0, -0.12f, 0.46f, 0.62f, 0.08f); },
                     [](float x, float y) { return Circle(x, y, 0, 0.56f, 0.2f); });
    return {
        L(sleeves, dim), L(body, main),
        L([](float x, float y) { return Box(x, y, 0, -0.62f, 0.46f, 0.06f, 0.04f); }, dim, 0.0f)};
}

std::vector<Layer> Padlock() {
    // The absolute distance to a circle, less 0.09, is a ring with radii 0.25 and 0.43. It is cut
    // at y = 0, below the body's top edge at 0.12, so the body hides the cut ends.
    Shape shackle = Above(
        [](float x, float y) { return std::abs(Circle(x, y, 0, 0.18f, 0.34f)) - 0.09f; }, 0.0f);
    Shape body = Cut([](float x, float y) { return Box(x, y, 0, -0.3f, 0.52f, 0.42f, 0.12f); },
                     [](float x, float y) {
                         // The outline narrows the keyhole by 0.05 all round: the circle keeps a
                         // clear centre of radius 0.05, while the slot, 0.04 to each side, fills
                         // with outline colour.
                         return std::min(Circle(x, y, 0, -0.22f, 0.1f),
                                         Box(x, y, 0, -0.38f, 0.04f, 0.14f, 0.02f));
                     });
    return {L(shackle, kWhite), L(body, kWhite)};
}

std::vector<Layer> Rewarded() {
    // The triangle is a hole, so whatever lies behind the picture shows through the play mark.
    Shape screen = Cut([](float x, float y) { return Box(x, y, 0, 0.05f, 0.8f, 0.56f, 0.14f); },
                       Polygon({{-0.18f, -0.25f}, {0.3f, 0.05f}, {-0.18f, 0.35f}}));
    return {L(screen, kWhite)};
}

}  // namespace

std::vector<Picture> Pictures() {
    std::vector<Picture> out = {
        {"Shop/Hat0", kSize, Cap()},         {"Shop/Hat1", kSize, Beanie()},
        {"Shop/Hat2", kSize, BucketHat()},   {"Shop/Hat3", kSize, StrawHat()},
        {"Shop/Hat4", kSize, ChefHat()},     {"Shop/Hat5", kSize, TopHat()},
        {"Shop/Hat6", kSize, Crown()},       {"Shop/Hat7", kSize, VikingHelmet()},
        {"Shop/Hat8", kSize, PartyHat()},    {"Shop/locked", kSize, Padlock()},
        {"Shop/rewarded", kSize, Rewarded()}};
    // The skins' materials: main colour and shadow tint.
    const std::pair<Rgb, Rgb> skins[] = {{{0.62f, 0.36f, 0.95f}, {0.42f, 0.24f, 0.72f}},
                                         {{0.36f, 0.86f, 0.66f}, {0.2f, 0.6f, 0.5f}},
                                         {{0.2f, 0.5f, 0.95f}, {0.12f, 0.3f, 0.7f}},
                                         {{1.0f, 0.56f, 0.16f}, {0.8f, 0.36f, 0.1f}},
                                         {{1.0f, 0.42f, 0.62f}, {0.78f, 0.26f, 0.46f}},
                                         {{0.16f, 0.17f, 0.3f}, {0.3f, 0.32f, 0.5f}},
                                         {{1.0f, 0.8f, 0.2f}, {0.86f, 0.54f, 0.08f}},
                                         {{0.86f, 0.08f, 0.2f}, {0.56f, 0.04f, 0.14f}},
                                         {{0.62f, 0.92f, 0.2f}, {0.4f, 0.7f, 0.12f}}};
    // The position in the table becomes the file's number, from Shop/Skin0 to Shop/Skin8, so
    // moving a row changes which file gets its colours.
    for (size_t i = 0; i < std::size(skins); ++i)
        out.push_back(
            {"Shop/Skin" + std::to_string(i), kSize, Shirt(skins[i].first, skins[i].second)});
    return out;
}

}  // namespace shopart
