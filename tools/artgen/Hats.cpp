/*
 * Builds the hat models, each a single node whose mesh uses one material. Hats pairs each model
 * name with a shape function; HatModel makes the node, chooses the material and then calls that
 * function to add its solids. The shape functions choose no material themselves, so they depend on
 * HatModel having done it first.
 */
#include <functional>

#include "Models.h"
#include "Palette.h"

// The shop's hats. Each sits on the figure's "HatPlace", the top of the hair: y = 0 there,
// the front faces +z, and the head below spans about 0.56 across and 0.5 deep. Brims and
// bands reach a little below y = 0 so that no hat floats over the hair.
namespace artgen {
namespace {

namespace pal = palette;

// One toon material for every hat; the colours are in the vertices.
constexpr const char* kHat = "Hat";

const glm::vec4 kRed = Rgb(0.92f, 0.22f, 0.24f);
const glm::vec4 kRedDark = Rgb(0.70f, 0.12f, 0.16f);
const glm::vec4 kTeal = Rgb(0.16f, 0.66f, 0.62f);
const glm::vec4 kTealLight = Rgb(0.85f, 0.97f, 0.95f);
const glm::vec4 kKhaki = Rgb(0.72f, 0.66f, 0.42f);
const glm::vec4 kKhakiDark = Rgb(0.56f, 0.50f, 0.30f);
const glm::vec4 kStraw = Rgb(0.98f, 0.84f, 0.46f);
const glm::vec4 kStrawDark = Rgb(0.86f, 0.68f, 0.30f);
const glm::vec4 kChef = Rgb(0.98f, 0.98f, 0.98f);
const glm::vec4 kChefShade = Rgb(0.88f, 0.90f, 0.94f);
const glm::vec4 kBlack = Rgb(0.12f, 0.11f, 0.14f);
const glm::vec4 kSteel = Rgb(0.66f, 0.70f, 0.76f);
const glm::vec4 kHorn = Rgb(0.97f, 0.93f, 0.80f);
const glm::vec4 kGem = Rgb(0.85f, 0.10f, 0.35f);
const glm::vec4 kPink = Rgb(1.00f, 0.46f, 0.70f);

Model HatModel(const char* name, const std::function<void(Mesh&)>& build) {
    Node hat(name);
    hat.mesh.UseMaterial(kHat);
    build(hat.mesh);
    // OneNodeModel takes the file name from the node, so "Hat0" names both. The material is listed
    // as white because glTF multiplies it with the vertex colours, which therefore show unchanged.
    return OneNodeModel(std::move(hat), {{kHat, pal::kCloth}});
}

void Cap(Mesh& m) {
    Ball(m, At({0.0f, -0.03f, -0.01f}), {0.30f, 0.17f, 0.28f}, 1, kRed);
    Box(m, At({0.0f, 0.13f, -0.01f}), {0.06f, 0.04f, 0.06f}, kRedDark);
    // The peak is pushed forward to z = 0.30, the side the face is on.
    ChamferBox(m, At({0.0f, -0.06f, 0.30f}), {0.40f, 0.04f, 0.22f}, 0.015f, kRedDark);
}

void Beanie(Mesh& m) {
    ChamferBox(m, At({0.0f, 0.05f, -0.01f}), {0.58f, 0.22f, 0.54f}, 0.09f, kTeal);
    ChamferBox(m, At({0.0f, -0.05f, -0.01f}), {0.61f, 0.09f, 0.57f}, 0.03f, kTealLight);
    Ball(m, At({0.0f, 0.22f, -0.01f}), glm::vec3(0.08f), 1, kTealLight);
}

void BucketHat(Mesh& m) {
    Frustum(m, At({0.0f, -0.09f, 0.0f}), 0.46f, 0.36f, 0.06f, 12, kKhakiDark);
    Frustum(m, At({0.0f, -0.05f, 0.0f}), 0.33f, 0.26f, 0.22f, 12, kKhaki);
}

void StrawHat(Mesh& m) {
    Frustum(m, At({0.0f, -0.06f, 0.0f}), 0.56f, 0.50f, 0.04f, 16, kStrawDark);
    Frustum(m, At({0.0f, -0.03f, 0.0f}), 0.31f, 0.27f, 0.18f, 16, kStraw);
    // Slightly wider than the crown's 0.31 and 0.27, so that the ribbon lies outside the straw and
    // is not buried in it.
    Frustum(m, At({0.0f, -0.02f, 0.0f}), 0.318f, 0.31f, 0.06f, 16, kRed);
}

void ChefHat(Mesh& m) {
    Frustum(m, At({0.0f, -0.07f, 0.0f}), 0.31f, 0.31f, 0.16f, 14, kChefShade);
    Ball(m, At({0.0f, 0.22f, 0.0f}), {0.36f, 0.20f, 0.34f}, 1, kChef);
    // The offset is applied before the turn, so the three puffs stand 0.2 from the axis at 30, 150
    // and 270 degrees.
    for (int i = 0; i < 3; ++i)
        Ball(m, RotY(120.0f * static_cast<float>(i) + 30.0f) * At({0.2f, 0.3f, 0.0f}),
             glm::vec3(0.14f), 1, kChef);
}

void TopHat(Mesh& m) {
    Frustum(m, At({0.0f, -0.05f, 0.0f}), 0.44f, 0.42f, 0.035f, 16, kBlack);
    Frustum(m, At({0.0f, -0.03f, 0.0f}), 0.26f, 0.28f, 0.44f, 16, kBlack);
    Frustum(m, At({0.0f, -0.01f, 0.0f}), 0.268f, 0.272f, 0.08f, 16, kRed);
}

void Crown(Mesh& m) {
    Frustum(m, At({0.0f, -0.05f, 0.0f}), 0.30f, 0.31f, 0.14f, 12, pal::kGoldDark);
    // Points stand every 60 degrees from 0, and the gems sit halfway between them, at 30, 90 and
    // so on. The gems are further out, 0.30 against 0.24, to show on the band's surface.
    for (int i = 0; i < 6; ++i) {
        const float a = 60.0f * static_cast<float>(i);
        Frustum(m, RotY(a) * At({0.24f, 0.08f, 0.0f}), 0.08f, 0.0f, 0.18f, 6, pal::kGold);
        Ball(m, RotY(a + 30.0f) * At({0.30f, 0.02f, 0.0f}), glm::vec3(0.035f), 0, kGem);
    }
    Ball(m, At({0.0f, 0.02f, 0.0f}), {0.25f, 0.08f, 0.25f}, 1, kRedDark);
}

void VikingHelmet(Mesh& m) {
    Ball(m, At({0.0f, -0.04f, -0.01f}), {0.31f, 0.22f, 0.29f}, 1, kSteel);
    Frustum(m, At({0.0f, -0.08f, -0.01f}), 0.315f, 0.315f, 0.07f, 14, pal::kGoldDark);
    Box(m, At({0.0f, 0.05f, 0.02f}), {0.05f, 0.32f, 0.56f}, pal::kGoldDark);
    // Each horn is two pieces. The first leans outwards by 65 degrees; the second starts 0.14
    // along it, where both are 0.045 wide in radius, and bends back by 45, leaving 20 degrees of
    // lean. Multiplying by side mirrors the pair.
    for (float side : {-1.0f, 1.0f}) {
        const glm::mat4 root = At({side * 0.27f, 0.0f, 0.0f}) * RotZ(-side * 65.0f);
        Frustum(m, root, 0.07f, 0.045f, 0.14f, 8, kHorn);
        Frustum(m, root * At({0.0f, 0.14f, 0.0f}) * RotZ(side * 45.0f), 0.045f, 0.0f, 0.16f, 8,
                kHorn);
    }
}

void PartyHat(Mesh& m) {
    Frustum(m, At({0.0f, -0.04f, 0.0f}), 0.22f, 0.0f, 0.46f, 12, kPink);
    // At the band's upper edge the cone has narrowed to 0.22 * (1 - 0.08 / 0.46), about 0.18, so
    // 0.19 keeps the band just outside it.
    Frustum(m, At({0.0f, -0.04f, 0.0f}), 0.225f, 0.19f, 0.08f, 12, pal::kGold);
    Ball(m, At({0.0f, 0.43f, 0.0f}), glm::vec3(0.065f), 1, pal::kGold);
}

}  // namespace

std::vector<Model> Hats() {
    return {HatModel("Hat0", Cap),      HatModel("Hat1", Beanie),       HatModel("Hat2", BucketHat),
            HatModel("Hat3", StrawHat), HatModel("Hat4", ChefHat),      HatModel("Hat5", TopHat),
            HatModel("Hat6", Crown),    HatModel("Hat7", VikingHelmet), HatModel("Hat8", PartyHat)};
}

}  // namespace artgen
