#include "Models.h"
#include "Palette.h"

// The island, the sea, the sky and the things lying about: coins and the finish line.
// The island's grass is at y = 0 and the sea's surface lies kSeaLevel below it.
namespace artgen {
namespace {

namespace pal = palette;

constexpr const char* kWorld = "World";
constexpr float kSeaLevel = -2.0f;

glm::vec4 Mix(glm::vec4 a, glm::vec4 b, float t) {
    return a + (b - a) * t;
}

// A rounded rectangle's outline pushed out by `offset`, with the outward direction of each
// point, so that rings of one island line up point for point.
struct Outline {
    float halfX, halfZ, radius;
    int perCorner;

    std::vector<glm::vec3> Ring(float offset, float y, float jitter, uint32_t seed) const {
        std::vector<glm::vec3> ring;
        Rng rng(seed);
        const glm::vec2 corners[4] = {{halfX - radius, halfZ - radius},
                                      {-(halfX - radius), halfZ - radius},
                                      {-(halfX - radius), -(halfZ - radius)},
                                      {halfX - radius, -(halfZ - radius)}};
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i <= perCorner; ++i) {
                const double a = 90.0 * c + 90.0 * i / perCorner;
                const glm::vec2 dir(static_cast<float>(Cos(a)), static_cast<float>(Sin(a)));
                const float r = radius + offset + jitter * rng.Range(-1.0f, 1.0f);
                const glm::vec2 p = corners[c] + dir * r;
                ring.push_back(glm::vec3(p.x, y, p.y));
            }
        return ring;
    }
};

// The band between two rings of equal length, faces turned outwards.
void Band(Mesh& m, const std::vector<glm::vec3>& upper, const std::vector<glm::vec3>& lower,
          glm::vec4 color, glm::vec4 alternate) {
    const size_t n = upper.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const glm::vec3 inside(0.0f, (upper[i].y + lower[i].y) * 0.5f, 0.0f);
        const glm::vec4 c = i % 3 == 1 ? alternate : color;
        m.Face({upper[i], lower[i], lower[j]}, inside, c);
        m.Face({upper[i], lower[j], upper[j]}, inside, Shade(c, 0.96f));
    }
}

void Disc(Mesh& m, const std::vector<glm::vec3>& ring, glm::vec4 color) {
    glm::vec3 centre(0.0f);
    for (glm::vec3 p : ring)
        centre += p;
    centre /= static_cast<float>(ring.size());
    for (size_t i = 0; i < ring.size(); ++i)
        m.Face({centre, ring[i], ring[(i + 1) % ring.size()]}, centre - glm::vec3(0, 1, 0), color);
}

Node PalmTree(const char* name, glm::vec3 at, float turn, float lean) {
    Node tree(name, at);
    tree.rotation = QuatY(turn);
    Mesh& m = tree.mesh;
    m.UseMaterial(kWorld);
    // A trunk of rings that lean a little more at each step.
    glm::mat4 place(1.0f);
    const int segments = 6;
    for (int i = 0; i < segments; ++i) {
        const float r = 0.2f - 0.018f * i;
        Frustum(m, place, r, r - 0.02f, 0.52f, 7,
                i % 2 == 0 ? pal::kTrunk : Shade(pal::kTrunk, 0.85f));
        place = place * At({0.0f, 0.48f, 0.0f}) * RotZ(lean);
    }
    // Leaves: long diamonds drooping out from the crown, two greens.
    const std::vector<glm::vec2> leaf = {{0.0f, 0.0f}, {0.7f, 0.2f}, {1.6f, 0.0f}, {0.7f, -0.2f}};
    const int leaves = 7;
    for (int i = 0; i < leaves; ++i) {
        const float droop = i % 2 == 0 ? -28.0f : -18.0f;
        const glm::mat4 l = place * RotY(360.0f * i / leaves) * RotZ(droop) * RotX(90.0f);
        Extrude(m, l, leaf, 0.05f, i % 2 == 0 ? pal::kLeaf : pal::kLeafDark);
    }
    for (int i = 0; i < 3; ++i)
        Ball(m, place * RotY(120.0f * i + 20.0f) * At({0.16f, -0.12f, 0.0f}), glm::vec3(0.11f), 0,
             Shade(pal::kTrunk, 0.7f));
    return tree;
}

Node Bush(const char* name, glm::vec3 at, uint32_t seed) {
    Node bush(name, at);
    Mesh& m = bush.mesh;
    m.UseMaterial(kWorld);
    Ball(m, At({0.0f, 0.32f, 0.0f}), glm::vec3(0.48f, 0.42f, 0.45f), 1, pal::kLeaf, 0.08f, seed);
    Ball(m, At({0.42f, 0.22f, 0.1f}), glm::vec3(0.32f, 0.3f, 0.3f), 1, pal::kGrassLight, 0.08f,
         seed + 1);
    Ball(m, At({-0.38f, 0.2f, -0.08f}), glm::vec3(0.3f, 0.26f, 0.3f), 1, pal::kLeafDark, 0.08f,
         seed + 2);
    for (glm::vec3 f : {glm::vec3(0.1f, 0.7f, 0.3f), glm::vec3(-0.25f, 0.55f, 0.3f),
                        glm::vec3(0.45f, 0.48f, 0.3f)})
        Ball(m, At(f), glm::vec3(0.07f), 0, pal::kFlower);
    return bush;
}

Node Rock(const char* name, glm::vec3 at, float size, uint32_t seed) {
    Node rock(name, at);
    rock.mesh.UseMaterial(kWorld);
    Ball(rock.mesh, At({0.0f, size * 0.3f, 0.0f}), glm::vec3(size, size * 0.7f, size * 0.85f), 0,
         pal::kRock, 0.18f, seed);
    return rock;
}

}  // namespace

Model Island() {
    // The grass is 13 by 6, the size of the level's island box, and nothing of the island
    // reaches out past that box's sides, where the train runs close by.
    const Outline outline{6.5f, 3.0f, 1.2f, 5};
    Node island("Island");
    Mesh& m = island.mesh;
    m.UseMaterial(kWorld);
    const auto grass = outline.Ring(-0.35f, 0.0f, 0.0f, 1);
    const auto lip = outline.Ring(-0.22f, -0.07f, 0.0f, 1);
    const auto beach = outline.Ring(-0.08f, -0.15f, 0.03f, 2);
    const auto rim = outline.Ring(-0.03f, -0.3f, 0.03f, 3);
    const auto cliff = outline.Ring(-0.08f, -1.1f, 0.08f, 4);
    const auto foot = outline.Ring(0.05f, -2.6f, 0.1f, 5);
    Disc(m, grass, pal::kGrass);
    Band(m, grass, lip, pal::kGrassLight, pal::kGrass);
    Band(m, lip, beach, pal::kSand, Shade(pal::kSand, 0.96f));
    Band(m, beach, rim, pal::kSand, Shade(pal::kSand, 0.92f));
    Band(m, rim, cliff, pal::kCliff, Shade(pal::kCliff, 0.9f));
    Band(m, cliff, foot, pal::kCliffDark, Shade(pal::kCliffDark, 0.88f));
    // Tufts of darker grass and a few flowers break up the lawn, away from the queue's line.
    Rng rng(9);
    for (int i = 0; i < 28; ++i) {
        const float x = rng.Range(-5.6f, 5.6f);
        float z = rng.Range(0.9f, 2.3f);
        if (i % 2 == 1) z = -z;
        const glm::mat4 at = At({x, 0.0f, z}) * RotY(rng.Range(0.0f, 120.0f));
        for (int k = 0; k < 3; ++k)
            Frustum(m, at * RotY(120.0f * k) * At({0.07f, 0.0f, 0.0f}) * RotZ(12.0f * (k - 1)),
                    0.06f, 0.0f, 0.22f + 0.06f * k, 3, pal::kLeafDark);
        if (i % 4 == 0) Ball(m, at * At({0.0f, 0.3f, 0.0f}), glm::vec3(0.06f), 0, pal::kFlower);
    }
    // A dashed yellow line along the edge the queue jumps from (the game's -x).
    for (float z = -2.1f; z <= 2.11f; z += 0.6f)
        Box(m, At({5.85f, 0.01f, z}), {0.16f, 0.02f, 0.36f}, pal::kTrapYellow);
    // Surf where the cliff meets the sea.
    Node& foam = island.Add(Node("Foam"));
    foam.mesh.UseMaterial(kWorld);
    const auto inner = outline.Ring(-0.1f, kSeaLevel + 0.04f, 0.0f, 1);
    const auto outer = outline.Ring(0.3f, kSeaLevel + 0.04f, 0.08f, 6);
    for (size_t i = 0; i < inner.size(); ++i) {
        const size_t j = (i + 1) % inner.size();
        foam.mesh.Face({inner[i], outer[i], outer[j], inner[j]},
                       inner[i] - glm::vec3(0.0f, 1.0f, 0.0f), pal::kFoam);
    }
    // Props stay off the queue's line along x at z = 0, and away from the end where people
    // jump; glTF's +x is the game's -x, which the queue faces.
    island.Add(PalmTree("PalmTree1", {-4.4f, 0.0f, 2.0f}, 30.0f, 5.0f));
    island.Add(PalmTree("PalmTree2", {0.6f, 0.0f, 2.2f}, 160.0f, 6.0f));
    island.Add(PalmTree("PalmTree3", {-5.6f, 0.0f, -1.9f}, 250.0f, 4.0f));
    island.Add(Bush("Bush1", {1.0f, 0.0f, 2.1f}, 11));
    island.Add(Bush("Bush2", {4.8f, 0.0f, 2.0f}, 21));
    island.Add(Bush("Bush3", {-1.2f, 0.0f, -2.1f}, 31));
    island.Add(Rock("Rock1", {-2.6f, 0.0f, 2.2f}, 0.4f, 41));
    island.Add(Rock("Rock2", {1.6f, 0.0f, -2.2f}, 0.32f, 51));
    island.Add(Rock("Rock3", {-5.5f, kSeaLevel, 4.2f}, 0.8f, 61));
    island.Add(Rock("Rock4", {2.0f, kSeaLevel, -4.0f}, 0.6f, 71));
    return OneNodeModel(std::move(island), {{kWorld, pal::kCloth}});
}

Model Sea() {
    // Gently uneven facets in two blues; corners are shared so the surface has no cracks.
    const int cells = 48;
    const float size = 260.0f, step = size / cells;
    Rng rng(7);
    std::vector<float> height((cells + 1) * (cells + 1));
    for (float& h : height)
        h = rng.Range(-0.08f, 0.08f);
    auto at = [&](int i, int j) {
        return glm::vec3(-size * 0.5f + step * i, height[j * (cells + 1) + i],
                         -size * 0.5f + step * j);
    };
    Node sea("Sea");
    Mesh& m = sea.mesh;
    m.UseMaterial("Sea");
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const glm::vec4 a = Mix(pal::kSea, pal::kSeaLight, rng.Next() * 0.5f);
            const glm::vec4 b = Mix(pal::kSea, pal::kSeaLight, rng.Next() * 0.5f);
            const glm::vec3 below = at(i, j) - glm::vec3(0.0f, 10.0f, 0.0f);
            m.Face({at(i, j), at(i + 1, j), at(i + 1, j + 1)}, below, a);
            m.Face({at(i, j), at(i + 1, j + 1), at(i, j + 1)}, below, b);
        }
    return OneNodeModel(std::move(sea), {{"Sea", pal::kCloth}});
}

Model Sky() {
    // A dome seen from inside, from the pale horizon up to a deep blue; below the horizon
    // it keeps the horizon's colour so no gap shows past the sea's edge.
    const float radius = 300.0f;
    const int around = 20;
    const float rings[] = {-20.0f, 0.0f, 8.0f, 20.0f, 38.0f, 62.0f, 90.0f};
    auto colour = [&](float elevation) {
        const float t = glm::clamp(elevation / 70.0f, 0.0f, 1.0f);
        return Mix(pal::kSkyHorizon, pal::kSkyTop, t * (2.0f - t));
    };
    auto point = [&](float elevation, int i) {
        const double a = 360.0 * i / around;
        const float c = static_cast<float>(Cos(elevation));
        return glm::vec3(static_cast<float>(Cos(a)) * c, static_cast<float>(Sin(elevation)),
                         static_cast<float>(Sin(a)) * c) *
               radius;
    };
    Node sky("Sky");
    Mesh& m = sky.mesh;
    m.UseMaterial("Sky");
    auto inward = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 ca, glm::vec4 cb,
                      glm::vec4 cc) {
        if (glm::dot(glm::cross(b - a, c - a), a + b + c) > 0.0f)
            m.Triangle(a, c, b, ca, cc, cb);
        else
            m.Triangle(a, b, c, ca, cb, cc);
    };
    for (size_t r = 0; r + 1 < std::size(rings); ++r)
        for (int i = 0; i < around; ++i) {
            const float e0 = rings[r], e1 = rings[r + 1];
            const glm::vec3 a = point(e0, i), b = point(e0, i + 1), c = point(e1, i + 1),
                            d = point(e1, i);
            inward(a, b, c, colour(e0), colour(e0), colour(e1));
            inward(a, c, d, colour(e0), colour(e1), colour(e1));
        }
    return OneNodeModel(std::move(sky), {{"Sky", pal::kCloth}});
}

Model Coin() {
    // Upright, facing z, centred on its origin: a bevelled rim catches the light as it spins.
    Node coin("Coin");
    Mesh& m = coin.mesh;
    m.UseMaterial("Coin");
    BevelDisc(m, glm::mat4(1.0f), 0.45f, 0.14f, 0.05f, 18, pal::kGoldDark, pal::kGold);
    std::vector<glm::vec2> star;
    for (int i = 0; i < 10; ++i) {
        const double a = 90.0 + 36.0 * i;
        const float r = i % 2 == 0 ? 0.26f : 0.11f;
        star.push_back({static_cast<float>(Cos(a)) * r, static_cast<float>(Sin(a)) * r});
    }
    Extrude(m, glm::mat4(1.0f), star, 0.18f, pal::kGoldLight);
    return OneNodeModel(std::move(coin), {{"Coin", pal::kCloth}});
}

Model FinishLine() {
    // A chequered arch over a chequered strip, standing on y = 0: 2.6 wide across x, so it
    // spans a wagon's deck when turned along the track, and high enough to land under.
    const float half = 1.3f, height = 2.2f;
    Node finish("FinishLine");
    Mesh& m = finish.mesh;
    m.UseMaterial(kWorld);
    const int squares = 8;
    const float cell = 2.0f * half / squares;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < squares; ++i) {
            const glm::vec4 c = (i + row) % 2 == 0 ? pal::kChequerDark : pal::kChequerLight;
            const float x = -half + cell * (i + 0.5f);
            Box(m, At({x, 0.02f, (row - 0.5f) * cell}), {cell, 0.04f, cell}, c);
            Box(m, At({x, height - (row + 0.5f) * cell, 0.0f}), {cell, cell, 0.08f}, c);
        }
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (half + 0.1f);
        for (int i = 0; i < 6; ++i)
            Frustum(m, At({x, height * i / 6.0f, 0.0f}), 0.1f, 0.1f, height / 6.0f, 8,
                    i % 2 == 0 ? pal::kPole : pal::kChequerLight);
        Ball(m, At({x, height + 0.08f, 0.0f}), glm::vec3(0.16f), 1, pal::kGold);
    }
    return OneNodeModel(std::move(finish), {{kWorld, pal::kCloth}});
}

std::vector<Model> AllModels() {
    return {Person(), SafeWagon(), TrapWagon(), KillWagon(), Locomotive(), Track(),
            Island(), Sea(),       Sky(),       Coin(),      FinishLine()};
}

}  // namespace artgen
