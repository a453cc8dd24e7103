#include "Models.h"
#include "Palette.h"

// A chunky figure of rigid parts on a skeleton: one skinned body whose every vertex follows
// a single joint, so that the animation turns the joints by name and the equipment swaps
// one renderer's material. Each joint sits where its part turns: hips, waist, neck,
// shoulders, hip joints. The figure faces +z with its feet on y = 0.
namespace artgen {
namespace {

namespace pal = palette;

// Clothes take the outfit material, which the game dyes and greys; skin, hair and shoes
// keep their own colours.
constexpr const char* kDetail = "CharacterDetail";

enum Joint { kHips, kSpine, kHead, kArmL, kArmR, kLegL, kLegR, kEyeL, kEyeR };

// Where the joints stand in the rest pose, relative to their parents. glTF's left (+x) is
// the figure's left.
const glm::vec3 kHipsAt{0.0f, 0.42f, 0.0f};
const glm::vec3 kSpineAt{0.0f, 0.07f, 0.0f};
const glm::vec3 kHeadAt{0.0f, 0.41f, 0.0f};
const glm::vec3 kArmAt{0.31f, 0.34f, 0.0f};
const glm::vec3 kLegAt{0.11f, -0.04f, 0.0f};
const glm::vec3 kHatAt{0.0f, 0.54f, 0.0f};
// Each eye is a joint at its own centre, so that squashing its y scale closes it in place.
const glm::vec3 kEyeAt{0.11f, 0.29f, 0.225f};

void Legs(Mesh& m) {
    for (float side : {1.0f, -1.0f}) {
        m.UseJoint(side > 0 ? kLegL : kLegR);
        const glm::vec3 hip = kHipsAt + kLegAt * glm::vec3(side, 1.0f, 1.0f);
        m.UseMaterial(kDetail);
        ChamferBox(m, At(hip + glm::vec3(0.0f, -0.17f, 0.0f)), {0.16f, 0.30f, 0.18f}, 0.04f,
                   pal::kPants);
        ChamferBox(m, At(hip + glm::vec3(0.0f, -0.33f, 0.03f)), {0.18f, 0.10f, 0.25f}, 0.035f,
                   pal::kShoe);
    }
}

void Arms(Mesh& m, const char* outfit) {
    for (float side : {1.0f, -1.0f}) {
        m.UseJoint(side > 0 ? kArmL : kArmR);
        const glm::vec3 shoulder = kHipsAt + kSpineAt + kArmAt * glm::vec3(side, 1.0f, 1.0f);
        m.UseMaterial(outfit);
        ChamferBox(m, At(shoulder + glm::vec3(0.0f, -0.08f, 0.0f)), {0.15f, 0.20f, 0.17f}, 0.045f,
                   pal::kCloth);
        m.UseMaterial(kDetail);
        ChamferBox(m, At(shoulder + glm::vec3(0.0f, -0.24f, 0.0f)), {0.12f, 0.16f, 0.13f}, 0.035f,
                   pal::kSkin);
        ChamferBox(m, At(shoulder + glm::vec3(0.0f, -0.34f, 0.0f)), {0.15f, 0.12f, 0.15f}, 0.05f,
                   pal::kSkin);
    }
}

void Head(Mesh& m) {
    m.UseJoint(kHead);
    m.UseMaterial(kDetail);
    const glm::vec3 neck = kHipsAt + kSpineAt + kHeadAt;
    auto at = [&](float x, float y, float z) { return At(neck + glm::vec3(x, y, z)); };
    // The neck shows only in the gap under the head, whose inside hides its top.
    Box(m, at(0.0f, 0.06f, 0.0f), {0.16f, 0.12f, 0.16f}, pal::kSkin, kAllFaces & ~kTop);
    ChamferBox(m, at(0.0f, 0.27f, 0.0f), {0.52f, 0.46f, 0.46f}, 0.12f, pal::kSkin);
    for (float side : {-1.0f, 1.0f}) {
        m.UseJoint(side > 0 ? kEyeL : kEyeR);
        ChamferBox(m, at(side * kEyeAt.x, kEyeAt.y, kEyeAt.z), {0.075f, 0.11f, 0.03f}, 0.015f,
                   pal::kEye);
        m.UseJoint(kHead);
        Box(m, at(side * 0.18f, 0.19f, 0.222f), {0.08f, 0.04f, 0.02f}, pal::kCheek);
    }
    // A smile: a short bar with its corners turned up, its back in the face.
    const unsigned onFace = kAllFaces & ~kBack;
    Box(m, at(0.0f, 0.16f, 0.226f), {0.08f, 0.03f, 0.02f}, pal::kEye, onFace);
    for (float side : {-1.0f, 1.0f})
        Box(m, at(side * 0.05f, 0.18f, 0.226f), {0.03f, 0.04f, 0.02f}, pal::kEye, onFace);
    // Hair: a cap, the back of the head and a fringe.
    ChamferBox(m, at(0.0f, 0.47f, -0.01f), {0.56f, 0.14f, 0.50f}, 0.06f, pal::kHair);
    ChamferBox(m, at(0.0f, 0.33f, -0.20f), {0.56f, 0.30f, 0.12f}, 0.05f, pal::kHair);
    ChamferBox(m, at(0.12f, 0.41f, 0.21f), {0.26f, 0.08f, 0.08f}, 0.03f, pal::kHair);
}

// The figure in an outfit of the material named `outfit`.
Model Figure(const char* fileName, const char* outfit, glm::vec4 outfitColor) {
    // Outfit first: the game greys and re-dyes the body's first material.
    Node body("Body");
    Mesh& m = body.mesh;
    m.UseMaterial(outfit);
    m.UseJoint(kSpine);
    ChamferBox(m, At(kHipsAt + kSpineAt + glm::vec3(0.0f, 0.19f, 0.0f)), {0.48f, 0.40f, 0.31f},
               0.09f, pal::kCloth);
    m.UseJoint(kHips);
    m.UseMaterial(kDetail);
    ChamferBox(m, At(kHipsAt), {0.42f, 0.18f, 0.28f}, 0.05f, pal::kPants);
    Legs(m);
    Arms(m, outfit);
    Head(m);

    Node hips("Hips", kHipsAt);
    hips.Add(Node("LegL", kLegAt));
    hips.Add(Node("LegR", kLegAt * glm::vec3(-1.0f, 1.0f, 1.0f)));
    Node& spine = hips.Add(Node("Spine", kSpineAt));
    Node& head = spine.Add(Node("Head", kHeadAt));
    head.Add(Node("HatPlace", kHatAt));
    head.Add(Node("EyeL", kEyeAt));
    head.Add(Node("EyeR", kEyeAt * glm::vec3(-1.0f, 1.0f, 1.0f)));
    spine.Add(Node("ArmL", kArmAt));
    spine.Add(Node("ArmR", kArmAt * glm::vec3(-1.0f, 1.0f, 1.0f)));

    Model model;
    model.fileName = fileName;
    model.materials = {{outfit, outfitColor}, {kDetail, pal::kCloth}};
    model.skinnedNode = "Body";
    model.joints = {"Hips", "Spine", "Head", "ArmL", "ArmR", "LegL", "LegR", "EyeL", "EyeR"};
    model.roots.push_back(std::move(hips));
    model.roots.push_back(std::move(body));
    return model;
}

}  // namespace

Model Person() {
    return Figure("Person", "Character", Rgb(0.62f, 0.36f, 0.95f));
}

Model Rival() {
    return Figure("Rival", "RivalCharacter", Rgb(1.0f, 0.42f, 0.32f));
}

}  // namespace artgen
