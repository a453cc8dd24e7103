#include "Models.h"
#include "Palette.h"

// The train runs along z on rails 1.2 apart; y = 0 is the top of the rails. Wagons share
// one running gear and floor height, and each kind is told by its colour and its deck:
// green and open (safe), orange with a pit (trap), red with spikes (kill).
namespace artgen {
namespace {

namespace pal = palette;

constexpr const char* kTrain = "Train";
constexpr float kWheelRadius = 0.28f;
constexpr float kDeckTop = 0.74f;
constexpr float kWidth = 1.9f;
// A part standing on the chassis: its underside is hidden on the chassis's top.
constexpr unsigned kOnChassis = kAllFaces & ~kBottom;

// Bogies with two axles each at z = ±bogieZ, buffers on both ends. Wheels and buffers face
// outwards; their inner faces lie against the bogie and the chassis and are left out.
void RunningGear(Mesh& m, float length, float bogieZ) {
    for (float bz : {-bogieZ, bogieZ}) {
        Box(m, At({0.0f, 0.36f, bz}), {1.08f, 0.16f, 1.0f}, pal::kIron);
        for (float dz : {-0.34f, 0.34f})
            for (float x : {-0.6f, 0.6f})
                BevelDisc(m, At({x, kWheelRadius, bz + dz}) * RotY(x > 0.0f ? 90.0f : -90.0f),
                          kWheelRadius, 0.12f, 0.04f, 8, pal::kIron, pal::kHub, false);
    }
    for (float end : {-1.0f, 1.0f})
        for (float x : {-0.55f, 0.55f})
            BevelDisc(
                m, At({x, 0.56f, end * (length * 0.5f + 0.06f)}) * RotY(end > 0.0f ? 0.0f : 180.0f),
                0.09f, 0.12f, 0.025f, 8, pal::kIron, pal::kIron, false);
}

// The chassis under every deck; returns the height of its top.
float Chassis(Mesh& m, float length, glm::vec4 color) {
    Box(m, At({0.0f, 0.52f, 0.0f}), {kWidth - 0.1f, 0.14f, length - 0.1f}, pal::kIron,
        kAllFaces & ~kTop);
    ChamferBox(m, At({0.0f, 0.65f, 0.0f}), {kWidth, 0.18f, length}, 0.04f, color);
    return kDeckTop;
}

Node WagonBase(const char* name, float length, glm::vec4 color) {
    Node wagon(name);
    wagon.mesh.UseMaterial(kTrain);
    RunningGear(wagon.mesh, length, length * 0.5f - 0.65f);
    Chassis(wagon.mesh, length, color);
    return wagon;
}

// Alternating dark and bright bars along a straight edge: the warning stripe. The faces
// between bars, and those in `hidden` (what the stripe lies on or against), are left out.
void HazardStripe(Mesh& m, glm::vec3 from, glm::vec3 to, float width, float height, int count,
                  glm::vec4 a, glm::vec4 b, unsigned hidden) {
    const glm::vec3 step = (to - from) / static_cast<float>(count);
    const bool alongX = glm::abs(step.x) > glm::abs(step.z);
    const float len = glm::length(step);
    const bool forward = alongX ? step.x > 0.0f : step.z > 0.0f;
    const unsigned plus = alongX ? kRight : kFront, minus = alongX ? kLeft : kBack;
    const unsigned towardsTo = forward ? plus : minus, towardsFrom = forward ? minus : plus;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 c = from + step * (static_cast<float>(i) + 0.5f);
        const glm::vec3 size =
            alongX ? glm::vec3(len, height, width) : glm::vec3(width, height, len);
        unsigned faces = kAllFaces & ~hidden;
        if (i > 0) faces &= ~towardsFrom;
        if (i < count - 1) faces &= ~towardsTo;
        Box(m, At(c), size, i % 2 == 0 ? a : b, faces);
    }
}

}  // namespace

Model SafeWagon() {
    const float length = 3.0f;
    Node wagon = WagonBase("SafeWagon", length, pal::kSafeDark);
    Mesh& m = wagon.mesh;
    // Planks across the deck, in two greens.
    const int planks = 8;
    for (int i = 0; i < planks; ++i) {
        const float z = -length * 0.5f + 0.1f + (length - 0.2f) * (i + 0.5f) / planks;
        Box(m, At({0.0f, kDeckTop + 0.03f, z}),
            {kWidth - 0.16f, 0.06f, (length - 0.2f) / planks - 0.03f},
            i % 2 == 0 ? pal::kSafe : Shade(pal::kSafe, 1.12f), kOnChassis);
    }
    // A low rail along both sides on short posts: open enough to land on, clearly a wagon.
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (kWidth * 0.5f - 0.05f);
        ChamferBox(m, At({x, kDeckTop + 0.26f, 0.0f}), {0.09f, 0.08f, length - 0.1f}, 0.02f,
                   pal::kWhite);
        for (int i = 0; i < 5; ++i) {
            const float z = -length * 0.5f + 0.1f + (length - 0.2f) * i / 4.0f;
            Box(m, At({x, kDeckTop + 0.12f, z}), {0.07f, 0.24f, 0.07f}, pal::kWhite,
                kAllFaces & ~(kTop | kBottom));
        }
    }
    return OneNodeModel(std::move(wagon), {{kTrain, pal::kWhite}});
}

Model TrapWagon() {
    const float length = 3.0f;
    Node wagon = WagonBase("TrapWagon", length, pal::kTrap);
    Mesh& m = wagon.mesh;
    const float hx = 0.55f, hz = 0.9f;  // half sizes of the pit
    const float rim = 0.14f, y = kDeckTop + rim * 0.5f;
    // A raised deck round the pit, and the dark floor of the pit on the chassis. The sides
    // of the deck end against its ends.
    Box(m, At({0.0f, y, (hz + length * 0.5f) * 0.5f}), {kWidth, rim, length * 0.5f - hz},
        pal::kTrapYellow, kOnChassis);
    Box(m, At({0.0f, y, -(hz + length * 0.5f) * 0.5f}), {kWidth, rim, length * 0.5f - hz},
        pal::kTrapYellow, kOnChassis);
    for (float side : {-1.0f, 1.0f})
        Box(m, At({side * (hx + kWidth * 0.5f) * 0.5f, y, 0.0f}),
            {kWidth * 0.5f - hx, rim, 2.0f * hz}, pal::kTrapYellow, kOnChassis & ~(kFront | kBack));
    Box(m, At({0.0f, kDeckTop + 0.01f, 0.0f}), {2.0f * hx, 0.02f, 2.0f * hz}, pal::kHole,
        kOnChassis);
    // Warning stripes round the rim of the pit.
    const float ry = kDeckTop + rim + 0.01f;
    HazardStripe(m, {-hx - 0.06f, ry, -hz - 0.06f}, {hx + 0.06f, ry, -hz - 0.06f}, 0.12f, 0.03f, 6,
                 pal::kHole, pal::kTrapYellow, kBottom);
    HazardStripe(m, {-hx - 0.06f, ry, hz + 0.06f}, {hx + 0.06f, ry, hz + 0.06f}, 0.12f, 0.03f, 6,
                 pal::kHole, pal::kTrapYellow, kBottom);
    for (float side : {-1.0f, 1.0f})
        HazardStripe(m, {side * (hx + 0.06f), ry, -hz}, {side * (hx + 0.06f), ry, hz}, 0.12f, 0.03f,
                     9, pal::kTrapYellow, pal::kHole, kBottom);
    // Orange corner posts carrying a striped barrier across each end, and a striped band
    // along both sides: the colours of a road works pit, readable from afar.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            ChamferBox(m, At({sx * 0.82f, kDeckTop + 0.3f, sz * (length * 0.5f - 0.12f)}),
                       {0.14f, 0.42f, 0.14f}, 0.03f, pal::kTrap);
    for (float sz : {-1.0f, 1.0f}) {
        const float z = sz * (length * 0.5f - 0.12f);
        HazardStripe(m, {-0.75f, kDeckTop + 0.42f, z}, {0.75f, kDeckTop + 0.42f, z}, 0.08f, 0.12f,
                     7, pal::kTrapYellow, pal::kHole, kLeft | kRight);  // ends in the posts
    }
    for (float sx : {-1.0f, 1.0f}) {
        const float x = sx * (kWidth * 0.5f + 0.005f);
        HazardStripe(m, {x, 0.65f, -length * 0.5f + 0.15f}, {x, 0.65f, length * 0.5f - 0.15f},
                     0.02f, 0.1f, 11, pal::kTrapYellow, pal::kHole, sx > 0.0f ? kLeft : kRight);
    }
    return OneNodeModel(std::move(wagon), {{kTrain, pal::kWhite}});
}

Model KillWagon() {
    const float length = 3.0f;
    Node wagon = WagonBase("KillWagon", length, pal::kKillDark);
    Mesh& m = wagon.mesh;
    Box(m, At({0.0f, kDeckTop + 0.03f, 0.0f}), {kWidth - 0.1f, 0.06f, length - 0.1f}, pal::kKill,
        kOnChassis);
    // Rows of steel spikes over the whole deck.
    const int rows = 5, cols = 3;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const float x = (c - (cols - 1) * 0.5f) * 0.55f;
            const float z = (r - (rows - 1) * 0.5f) * 0.62f;
            Frustum(m, At({x, kDeckTop + 0.06f, z}), 0.16f, 0.0f, 0.5f, 4, pal::kSpike, 45.0f);
        }
    // Live bars along both sides between red posts.
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (kWidth * 0.5f - 0.06f);
        for (float z : {-length * 0.5f + 0.1f, 0.0f, length * 0.5f - 0.1f})
            ChamferBox(m, At({x, kDeckTop + 0.3f, z}), {0.12f, 0.6f, 0.12f}, 0.03f, pal::kKill);
        for (float h : {0.28f, 0.52f})
            Box(m, At({x, kDeckTop + h, 0.0f}), {0.05f, 0.05f, length - 0.2f}, pal::kSpark);
    }
    return OneNodeModel(std::move(wagon), {{kTrain, pal::kWhite}});
}

Model Locomotive() {
    const float length = 3.8f;
    Node loco = WagonBase("Locomotive", length, pal::kLocoDark);
    Mesh& m = loco.mesh;
    const float floor = kDeckTop;
    // Boiler lying along z, with bands, a chimney and a dome.
    const float boilerR = 0.55f, boilerY = floor + 0.58f;
    Frustum(m, At({0.0f, boilerY, -0.3f}) * RotX(90.0f), boilerR, boilerR, 2.25f, 12, pal::kLoco,
            15.0f);
    for (float z : {0.3f, 1.2f})
        Frustum(m, At({0.0f, boilerY, z}) * RotX(90.0f), boilerR + 0.03f, boilerR + 0.03f, 0.1f, 12,
                pal::kHub, 15.0f);
    BevelDisc(m, At({0.0f, boilerY, 1.95f}), boilerR - 0.04f, 0.1f, 0.03f, 12, pal::kIron,
              pal::kIron);
    BevelDisc(m, At({0.0f, boilerY + 0.2f, 2.02f}), 0.14f, 0.08f, 0.02f, 10, pal::kHub,
              pal::kGoldLight);  // lamp
    Frustum(m, At({0.0f, boilerY + boilerR - 0.1f, 1.35f}), 0.16f, 0.2f, 0.5f, 10, pal::kIron);
    Frustum(m, At({0.0f, boilerY + boilerR + 0.38f, 1.35f}), 0.22f, 0.26f, 0.1f, 10, pal::kIron);
    Ball(m, At({0.0f, boilerY + boilerR - 0.05f, 0.5f}), glm::vec3(0.2f, 0.18f, 0.2f), 1,
         pal::kHub);
    // The cab at the back, with windows and a white roof.
    const float cabZ = -1.15f;
    ChamferBox(m, At({0.0f, floor + 0.6f, cabZ}), {1.7f, 1.2f, 1.3f}, 0.06f, pal::kLoco);
    for (float side : {-1.0f, 1.0f})
        Box(m, At({side * 0.855f, floor + 0.82f, cabZ}), {0.02f, 0.4f, 0.7f}, pal::kGlass);
    Box(m, At({0.0f, floor + 0.82f, cabZ + 0.655f}), {1.2f, 0.36f, 0.02f}, pal::kGlass);
    ChamferBox(m, At({0.0f, floor + 1.28f, cabZ}), {1.9f, 0.14f, 1.55f}, 0.04f, pal::kWhite);
    // Cowcatcher at the front.
    const std::vector<glm::vec2> wedge = {{0.0f, 0.0f}, {0.45f, 0.0f}, {0.0f, 0.45f}};
    Extrude(m, At({0.0f, 0.2f, length * 0.5f}) * RotY(-90.0f), wedge, 1.5f, pal::kKill);
    return OneNodeModel(std::move(loco), {{kTrain, pal::kWhite}});
}

Model Track() {
    // A long straight on a viaduct whose piers reach below the sea.
    const float length = 120.0f, depth = 4.0f;
    Node track("Track");
    Mesh& m = track.mesh;
    m.UseMaterial(kTrain);
    for (float x : {-0.6f, 0.6f}) {
        Box(m, At({x, -0.05f, 0.0f}), {0.09f, 0.1f, length}, pal::kRail);
        Box(m, At({x, -0.12f, 0.0f}), {0.16f, 0.04f, length}, pal::kRail);
    }
    const int sleepers = static_cast<int>(length / 0.7f);
    for (int i = 0; i < sleepers; ++i) {
        const float z = -length * 0.5f + 0.35f + 0.7f * i;
        Box(m, At({0.0f, -0.19f, z}), {1.8f, 0.1f, 0.26f}, pal::kSleeper);
    }
    const std::vector<glm::vec2> bed = {
        {-1.5f, -0.55f}, {1.5f, -0.55f}, {1.2f, -0.24f}, {-1.2f, -0.24f}};
    Extrude(m, At({0.0f, 0.0f, 0.0f}), bed, length, pal::kBallast);
    Box(m, At({0.0f, -0.7f, 0.0f}), {3.2f, 0.3f, length}, pal::kPier);
    for (float z = -length * 0.5f + 3.0f; z < length * 0.5f; z += 8.0f)
        ChamferBox(m, At({0.0f, -0.85f - depth * 0.5f, z}), {1.6f, depth, 1.2f}, 0.15f,
                   Shade(pal::kPier, 0.9f));
    return OneNodeModel(std::move(track), {{kTrain, pal::kWhite}});
}

}  // namespace artgen
