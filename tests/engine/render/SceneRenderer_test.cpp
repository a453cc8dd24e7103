#include "engine/render/SceneRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuProgram.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OverInterface.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/StillLayer.h"
#include "engine/render/UiPass.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/ScreenshotRig.h"

#if RAILLEAP_NATIVE_TESTS  // draws with a GL driver
namespace {

using engine::Color;

// A hidden window (SDL's offscreen driver where there is no display) and a small picture.
class SceneRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(testing_support::OpenDrawing({90, 160}, window, renderer, error)) << error;
        engine::GameObject* cam = scene.CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().localPosition = {0, 0, -10};
        camera = cam->AddComponent<engine::Camera>();
        camera->backgroundColor = {0, 0, 1, 1};
        camera->fogEnd = 0;
    }

    engine::MeshRenderer* Box(glm::vec3 at, Color color, const char* shader = "Unlit") {
        auto* r = scene.CreateGameObject("Box")->AddComponent<engine::MeshRenderer>();
        r->transform().localPosition = at;
        r->mesh.primitive = engine::PrimitiveType::Box;
        r->mesh.size = {2, 2, 2};
        auto m = std::make_shared<engine::Material>();
        m->shader = shader;
        m->SetColor("_Color", color);
        r->materials = {engine::Asset<engine::Material>("", m)};
        return r;
    }

    // The colour at a pixel counted from the bottom left, as the camera's screen points are.
    glm::ivec4 At(const std::vector<uint8_t>& rgba, glm::vec2 p) {
        glm::ivec2 size = renderer->pictureSize();
        int x = int(p.x), y = size.y - 1 - int(p.y);
        const uint8_t* c = &rgba[(size_t(y) * size_t(size.x) + size_t(x)) * 4];
        return {c[0], c[1], c[2], c[3]};
    }

    std::vector<uint8_t> Frame() {
        renderer->Render(scene);
        return renderer->ReadPixels();
    }

    engine::Scene scene;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::SceneRenderer> renderer;
    engine::Camera* camera = nullptr;
};

TEST_F(SceneRendererTest, BoxesShowWhereTheCameraProjectsThem) {
    Box({0, 0, 0}, {1, 0, 0, 1});
    Box({3, 0, 0}, {0, 1, 0, 1});  // +x shows on the right
    auto pixels = Frame();
    EXPECT_EQ(At(pixels, camera->WorldToScreenPoint({0, 0, 0})), glm::ivec4(255, 0, 0, 255));
    glm::vec3 right = camera->WorldToScreenPoint({3, 0, 0});
    EXPECT_GT(right.x, 45);
    EXPECT_EQ(At(pixels, right), glm::ivec4(0, 255, 0, 255));
    EXPECT_EQ(At(pixels, {2, 2}), glm::ivec4(0, 0, 255, 255));
    EXPECT_EQ(renderer->stats().drawCalls, 2);
    EXPECT_EQ(renderer->stats().objects, 2);

    // Behind the camera nothing is drawn.
    camera->transform().SetLocalEulerAngles({0, 180, 0});
    pixels = Frame();
    EXPECT_EQ(At(pixels, {45, 80}), glm::ivec4(0, 0, 255, 255));
    EXPECT_EQ(renderer->stats().drawCalls, 0);
}

TEST_F(SceneRendererTest, EqualMeshesWithOneMaterialGoOutAsOneDrawCall) {
    auto* first = Box({-3, 0, 0}, {1, 0, 0, 1});
    std::vector<glm::vec3> places = {{-3, 0, 0}, {0, 3, 0}, {3, -3, 0}};
    for (size_t i = 1; i < places.size(); ++i)
        Box(places[i], {0, 0, 0, 1})->materials = first->materials;
    auto pixels = Frame();
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    EXPECT_EQ(renderer->stats().objects, 3);
    EXPECT_EQ(renderer->stats().triangles, 36);
    for (glm::vec3 p : places)
        EXPECT_EQ(At(pixels, camera->WorldToScreenPoint(p)), glm::ivec4(255, 0, 0, 255));
    // One of them changing its own colour leaves the group.
    first->material()->SetColor("_Color", {0, 1, 0, 1});
    pixels = Frame();
    EXPECT_EQ(renderer->stats().drawCalls, 2);
    EXPECT_EQ(At(pixels, camera->WorldToScreenPoint(places[0])), glm::ivec4(0, 255, 0, 255));
    EXPECT_EQ(At(pixels, camera->WorldToScreenPoint(places[2])), glm::ivec4(255, 0, 0, 255));
}

TEST_F(SceneRendererTest, SkinnedMeshFollowsItsBones) {
    // A square of two halves: the left follows bone 0, the right bone 1.
    auto mesh = std::make_shared<engine::Mesh>(
        engine::Primitives::Build(engine::PrimitiveType::Quad, {2, 2, 1}, 0));
    mesh->name = "Square";
    for (auto& v : mesh->vertices) {
        v.joints = {v.position.x < 0 ? 0.0f : 1.0f, 0, 0, 0};
        v.weights = {1, 0, 0, 0};
    }
    mesh->inverseBindMatrices.assign(2, glm::mat4(1.0f));
    engine::MeshLibrary::AddModel("Test/Skinned", {mesh});
    engine::GameObject* body = scene.CreateGameObject("Body");
    engine::GameObject* left = scene.CreateGameObject("Left");
    engine::GameObject* right = scene.CreateGameObject("Right");
    auto* skinned = body->AddComponent<engine::SkinnedMeshRenderer>();
    skinned->mesh.model = "Test/Skinned";
    skinned->mesh.mesh = "Square";
    skinned->bones = {engine::Ref<engine::Transform>(&left->transform()),
                      engine::Ref<engine::Transform>(&right->transform())};
    auto unlit = std::make_shared<engine::Material>();
    unlit->shader = "Unlit";
    unlit->SetColor("_Color", {1, 1, 0, 1});
    skinned->materials = {engine::Asset<engine::Material>("", unlit)};
    auto yellow = glm::ivec4(255, 255, 0, 255);
    auto pixels = Frame();
    EXPECT_EQ(At(pixels, camera->WorldToScreenPoint({-0.5f, 0, 0})), yellow);
    EXPECT_EQ(At(pixels, camera->WorldToScreenPoint({0.5f, 0, 0})), yellow);
    // The right bone moves up by 3: the right edge goes with it, the left stays.
    right->transform().localPosition = {0, 3, 0};
    pixels = Frame();
    EXPECT_EQ(At(pixels, camera->WorldToScreenPoint({-0.9f, 0, 0})), yellow);
    EXPECT_EQ(At(pixels, camera->WorldToScreenPoint({0.9f, 3.5f, 0})), yellow);
    EXPECT_NE(At(pixels, camera->WorldToScreenPoint({0.9f, -0.9f, 0})), yellow);
    engine::MeshLibrary::Clear();
}

TEST_F(SceneRendererTest, ToonLightLeavesTheSideAwayFromTheSunInShade) {
    // The sun shines straight down: the top of the box is lit, its front in shade.
    auto* sun = scene.CreateGameObject("Sun")->AddComponent<engine::Light>();
    sun->transform().SetLocalEulerAngles({90, 0, 0});
    sun->ambientColor = {0.5f, 0.5f, 0.5f, 1};
    camera->transform().localPosition = {0, 6, -6};
    camera->transform().SetLocalEulerAngles({45, 0, 0});
    auto* box = Box({0, 0, 0}, {1, 1, 1, 1}, "Toon");
    auto pixels = Frame();
    glm::ivec4 top = At(pixels, camera->WorldToScreenPoint({0, 1, 0.3f}));
    glm::ivec4 front = At(pixels, camera->WorldToScreenPoint({0, -0.3f, -1}));
    EXPECT_GT(top.x, 240);
    EXPECT_LT(front.x, 160);
    EXPECT_GT(front.x, 100);
    // The characters' shade colour replaces the dark side.
    box->material()->SetColor("_ColorDimCurve", {1, 0, 0, 1});
    pixels = Frame();
    front = At(pixels, camera->WorldToScreenPoint({0, -0.3f, -1}));
    EXPECT_GT(front.x, 200);
    EXPECT_LT(front.y, 30);
}

TEST_F(SceneRendererTest, APicturesColourIsMultipliedWithTheMaterialsAndTheVertices) {
    // A box whose part has a one-pixel picture, next to the same box without one: the
    // picture (a half-dark cyan), the vertices' yellow and the material's magenta multiply;
    // the plain box after it samples nothing.
    auto painted = std::make_shared<engine::Mesh>(
        engine::Primitives::Build(engine::PrimitiveType::Box, {2, 2, 2}, 0));
    for (auto& v : painted->vertices)
        v.color = {1, 1, 0.5f, 1};
    auto picture = std::make_shared<engine::Sprite>();
    picture->width = picture->height = 1;
    picture->pixels = {128, 255, 255, 255};
    painted->parts[0].texture = picture;
    auto* left = Box({-1.5f, 0, 0}, {1, 0.5f, 1, 1});
    left->mesh.built = painted;
    auto* right = Box({1.5f, 0, 0}, {1, 0.5f, 1, 1});
    right->materials = left->materials;
    auto pixels = Frame();
    glm::ivec4 textured = At(pixels, camera->WorldToScreenPoint({-1.5f, 0, 0}));
    EXPECT_NEAR(textured.x, 128, 2);
    EXPECT_NEAR(textured.y, 128, 2);
    EXPECT_NEAR(textured.z, 128, 2);
    EXPECT_EQ(At(pixels, camera->WorldToScreenPoint({1.5f, 0, 0})), glm::ivec4(255, 128, 255, 255));
}

TEST_F(SceneRendererTest, OutlinesSeeThroughAndRingArcs) {
    auto* box = Box({0, 0, 0}, {1, 1, 1, 1});
    box->material()->SetFloat("_OutlineWidth", 0.3f);
    box->material()->SetColor("_OutlineColor", {0, 1, 0, 1});
    auto pixels = Frame();
    // Just outside the box's edge the outline shows.
    glm::vec3 edge = camera->WorldToScreenPoint({1.15f, 0, -1});
    EXPECT_EQ(At(pixels, edge), glm::ivec4(0, 255, 0, 255));

    // A half see-through red quad in front of the box blends with it.
    auto* glass = Box({0, 0, -2}, {1, 0, 0, 0.5f});
    glass->mesh.primitive = engine::PrimitiveType::Quad;
    pixels = Frame();
    glm::ivec4 mixed = At(pixels, camera->WorldToScreenPoint({0, 0, -2}));
    EXPECT_NEAR(mixed.x, 255, 2);
    EXPECT_NEAR(mixed.y, 128, 3);

    // A ring drawn through 90 degrees covers the top right quarter only.
    glass->material()->shader = "Ring";
    glass->material()->SetColor("_Color", {1, 1, 0, 1});
    glass->material()->SetFloat("_Arc2", 90);
    glass->material()->SetFloat("_InnerRadius", 0.5f);
    glass->mesh.size = {4, 4, 1};
    pixels = Frame();
    EXPECT_EQ(At(pixels, camera->WorldToScreenPoint({1.05f, 1.05f, -2})),
              glm::ivec4(255, 255, 0, 255));
    EXPECT_NE(At(pixels, camera->WorldToScreenPoint({-1.05f, 1.05f, -2})),
              glm::ivec4(255, 255, 0, 255));
    EXPECT_NE(At(pixels, camera->WorldToScreenPoint({0, 0, -2})), glm::ivec4(255, 255, 0, 255));
}

// A skinned mesh of `shape` whose vertices all follow bone 0 (by default) of two bones at
// the origin, the rest pose.
engine::SkinnedMeshRenderer* Body(engine::Scene& scene, engine::Mesh shape, const char* model,
                                  glm::vec4 joints = {0, 0, 0, 0},
                                  glm::vec4 weights = {1, 0, 0, 0}) {
    auto mesh = std::make_shared<engine::Mesh>(std::move(shape));
    mesh->name = "Body";
    for (auto& v : mesh->vertices) {
        v.joints = joints;
        v.weights = weights;
    }
    mesh->inverseBindMatrices.assign(2, glm::mat4(1.0f));
    engine::MeshLibrary::AddModel(model, {mesh});
    engine::GameObject* body = scene.CreateGameObject("Body");
    engine::GameObject* root = scene.CreateGameObject("Root");
    engine::GameObject* other = scene.CreateGameObject("Other");
    auto* skinned = body->AddComponent<engine::SkinnedMeshRenderer>();
    skinned->mesh.model = model;
    skinned->mesh.mesh = "Body";
    skinned->bones = {engine::Ref<engine::Transform>(&root->transform()),
                      engine::Ref<engine::Transform>(&other->transform())};
    return skinned;
}

std::shared_ptr<engine::Material> Unlit(Color color) {
    auto m = std::make_shared<engine::Material>();
    m->shader = "Unlit";
    m->SetColor("_Color", color);
    return m;
}

TEST_F(SceneRendererTest, BlendedWeightsFollowEveryBoneByItsShare) {
    // Every vertex follows the two bones half each: moving one bone up by 2 moves all by 1.
    auto* body = Body(scene, engine::Primitives::Build(engine::PrimitiveType::Quad, {1, 1, 1}, 0),
                      "Test/Blended", {0, 1, 0, 0}, {0.5f, 0.5f, 0, 0});
    body->bones[1]->localPosition = {0, 2, 0};
    body->materials = {engine::Asset<engine::Material>("", Unlit({1, 1, 0, 1}))};
    auto pixels = Frame();
    EXPECT_EQ(At(pixels, camera->WorldToScreenPoint({0, 1, 0})), glm::ivec4(255, 255, 0, 255));
    EXPECT_NE(At(pixels, camera->WorldToScreenPoint({0, -0.3f, 0})), glm::ivec4(255, 255, 0, 255));
    engine::MeshLibrary::Clear();
}

TEST_F(SceneRendererTest, WhatLiesWhollyOutsideTheViewIsLeftOut) {
    // The view is about 6.5 units across and 11.5 high where the boxes stand.
    Box({30, 0, 0}, {1, 0, 0, 1});
    Box({0, -30, 0}, {1, 0, 0, 1});
    Box({0, 0, -20}, {1, 0, 0, 1});  // behind the camera
    // Its centre is out of view but its far left end reaches in.
    auto* beam = Box({14, 0, 0}, {0, 1, 0, 1});
    beam->mesh.size = {26, 1, 1};
    // A body whose rest pose lies out of view while its bone carries it to the middle.
    auto* body = Body(scene, engine::Primitives::Build(engine::PrimitiveType::Quad, {1, 1, 1}, 0),
                      "Test/Carried");
    body->transform().localPosition = {30, 0, 0};
    body->materials = {engine::Asset<engine::Material>("", Unlit({1, 1, 0, 1}))};
    // One standing in the middle at rest whose bone has carried it far off.
    auto* gone = Body(scene, engine::Primitives::Build(engine::PrimitiveType::Quad, {1, 1, 1}, 0),
                      "Test/CarriedOff");
    gone->bones[0]->localPosition = {0, 40, 0};
    auto pixels = Frame();
    EXPECT_EQ(renderer->stats().objects, 2);
    EXPECT_EQ(At(pixels, camera->WorldToScreenPoint({2.5f, 0, -0.5f})), glm::ivec4(0, 255, 0, 255));
    EXPECT_EQ(At(pixels, camera->WorldToScreenPoint({0, 0, 0})), glm::ivec4(255, 255, 0, 255));
    // Brought back, it is drawn again.
    gone->bones[0]->localPosition = {0, 0, 0};
    Frame();
    EXPECT_EQ(renderer->stats().objects, 3);
    engine::MeshLibrary::Clear();
}

TEST_F(SceneRendererTest, WhatStaysStillIsDrawnFromItsPictureExactlyAsDrawnAnew) {
    // Still: a toon box with an outline and a plain one; moving: a box; see-through: one more.
    auto* outlined = Box({-1.5f, 2, 0}, {1, 0.5f, 0, 1}, "Toon");
    outlined->material()->SetFloat("_OutlineWidth", 0.2f);
    auto* plain = Box({1.5f, 2, 0}, {0, 1, 0, 1});
    auto* moving = Box({0, -2, 0}, {1, 0, 1, 1});
    Box({0, 0, -1}, {1, 1, 1, 0.5f});
    auto fresh = [&] {  // the same scene drawn by a renderer with no past
        engine::SceneRenderer other;
        other.SetPictureSize(renderer->pictureSize());
        other.Render(scene);
        return other.ReadPixels();
    };
    int firstCalls = 0;
    for (int frame = 0; frame < 2 * int(engine::StillLayer::kSettleFrames); ++frame) {
        moving->transform().localPosition.x = std::sin(float(frame) * 0.3f);
        Frame();
        if (frame == 0) firstCalls = renderer->stats().drawCalls;
    }
    EXPECT_LT(renderer->stats().drawCalls, firstCalls);  // the still boxes come from the picture
    EXPECT_EQ(Frame(), fresh());
    // A still box that moves, changes colour or goes is drawn as it is now at once.
    plain->transform().localPosition = {2, 3, 0};
    EXPECT_EQ(Frame(), fresh());
    outlined->material()->SetColor("_Color", {0, 0, 1, 1});
    EXPECT_EQ(Frame(), fresh());
    plain->gameObject().SetActive(false);
    EXPECT_EQ(Frame(), fresh());
    // And so is everything when the camera moves.
    camera->transform().localPosition = {0.5f, 0, -10};
    EXPECT_EQ(Frame(), fresh());
}

// A frame that starts from the still picture as the last one did puts it back only where
// the last frame drew over it: what moved in the world and on the interface, the particles
// and an overlay drawn after the frame. Each frame is the picture a renderer with no past
// draws, and the parts put back are a share of the picture.
TEST_F(SceneRendererTest, TheStillPictureIsPutBackOnlyWhereTheLastFrameDrewOverIt) {
    Box({-1.5f, 2, 0}, {1, 0.5f, 0, 1}, "Toon")->material()->SetFloat("_OutlineWidth", 0.2f);
    Box({1.5f, -2, 1}, {0, 1, 0, 1});
    auto* moving = Box({0, 0, 0}, {1, 0, 1, 1});
    moving->transform().localScale = glm::vec3(0.4f);
    engine::GameObject* ui = scene.CreateGameObject("Canvas");
    ui->AddComponent<engine::Canvas>();
    engine::GameObject* panel = scene.CreateGameObject("Panel", ui);
    auto* rect = panel->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {120, 120};
    panel->AddComponent<engine::Image>()->color = {1, 1, 1, 0.7f};
    auto* effect = scene.CreateGameObject("Confetti")->AddComponent<engine::ParticleSystem>();
    effect->burstCount = 6;
    effect->lifetime = 0.3f;
    auto fresh = [&] {
        engine::SceneRenderer other;
        other.SetPictureSize(renderer->pictureSize());
        other.Render(scene);
        return other.ReadPixels();
    };
    const int settle = 2 * int(engine::StillLayer::kSettleFrames);
    float copied = 0;
    for (int frame = 0; frame < settle + 12; ++frame) {
        SCOPED_TRACE(frame);
        moving->transform().localPosition = {2.5f * std::sin(float(frame) * 0.7f), -1, 0};
        rect->anchoredPosition = {float(frame % 5) * 90 - 180, float(frame % 3) * 200 - 200};
        if (frame == settle + 3) effect->Play();
        renderer->Advance(scene, 1.0f / 60);
        const std::vector<uint8_t> pixels = Frame();
        if (frame < settle) continue;
        copied += renderer->stats().stillCopied;
        EXPECT_EQ(pixels, fresh());
        if (frame == settle + 6) {  // an overlay over the picture, after the frame
            engine::UiPass& overlay = renderer->ui();
            overlay.Begin(glm::vec2(renderer->pictureSize()));
            overlay.DrawRect({60, 120}, {88, 158}, {1, 1, 0, 1});
            overlay.End();
        }
    }
    EXPECT_LT(copied / 12, 0.8f) << "the picture is put back in part";
}

TEST_F(SceneRendererTest, ALongMeshSendsOnlyItsPiecesInView) {
    // A row of 2,000 thin boxes along x, 400 units long, of which the view holds a few.
    auto strip = std::make_shared<engine::Mesh>();
    strip->name = "Strip";
    const engine::Mesh box = engine::Primitives::Build(engine::PrimitiveType::Box, {0.2f, 1, 1}, 0);
    for (int i = 0; i < 2000; ++i) {
        const auto base = uint32_t(strip->vertices.size());
        for (engine::Vertex v : box.vertices) {
            v.position.x += -200.0f + 0.2f * float(i);
            strip->vertices.push_back(v);
        }
        for (uint32_t index : box.indices)
            strip->indices.push_back(base + index);
    }
    strip->parts = {{0, uint32_t(strip->indices.size()), Color::White()}};
    strip->ComputeBounds();
    engine::MeshLibrary::AddModel("Test/Strip", {strip});
    auto* r = scene.CreateGameObject("Strip")->AddComponent<engine::MeshRenderer>();
    r->mesh.model = "Test/Strip";
    r->mesh.mesh = "Strip";
    r->materials = {engine::Asset<engine::Material>("", Unlit({1, 0, 0, 1}))};
    const int all = 2000 * 12;
    auto pixels = Frame();
    EXPECT_GT(renderer->stats().triangles, 0);
    EXPECT_LT(renderer->stats().triangles, all / 10);
    for (float x : {-3.0f, 0.0f, 3.0f})  // the whole width of the view is drawn
        EXPECT_EQ(At(pixels, camera->WorldToScreenPoint({x, 0, -0.5f})), glm::ivec4(255, 0, 0, 255))
            << x;
    // Seen from far enough to hold it all, all of it goes out.
    camera->transform().localPosition = {0, 0, -800};
    Frame();
    EXPECT_EQ(renderer->stats().triangles, all);
    engine::MeshLibrary::Clear();
}

TEST_F(SceneRendererTest, ABodysPartsShareOneOutlineDrawWhenTheirOutlinesMatch) {
    // A box in two parts of half its triangles each, both outlined in green.
    engine::Mesh shape = engine::Primitives::Build(engine::PrimitiveType::Box, {2, 2, 2}, 0);
    uint32_t half = uint32_t(shape.indices.size() / 2);
    shape.parts = {{0, half, Color::White()}, {half, half, Color::White()}};
    auto* body = Body(scene, std::move(shape), "Test/Halves");
    auto red = Unlit({1, 0, 0, 1}), yellow = Unlit({1, 1, 0, 1});
    for (auto& m : {red, yellow}) {
        m->SetFloat("_OutlineWidth", 0.3f);
        m->SetColor("_OutlineColor", {0, 1, 0, 1});
    }
    body->materials = {engine::Asset<engine::Material>("", red),
                       engine::Asset<engine::Material>("", yellow)};
    const glm::vec3 leftEdge{-1.15f, 0, -1}, rightEdge{1.15f, 0, -1};
    auto pixels = Frame();
    EXPECT_EQ(renderer->stats().drawCalls, 3);  // two parts, one outline
    EXPECT_EQ(At(pixels, camera->WorldToScreenPoint(leftEdge)), glm::ivec4(0, 255, 0, 255));
    EXPECT_EQ(At(pixels, camera->WorldToScreenPoint(rightEdge)), glm::ivec4(0, 255, 0, 255));

    // Outlines of another colour or width are drawn each on its own.
    for (auto change : {+[](engine::Material& m) {
                            m.SetColor("_OutlineColor", {1, 0, 1, 1});
                        },
                        +[](engine::Material& m) { m.SetFloat("_OutlineWidth", 0.2f); }}) {
        yellow->SetColor("_OutlineColor", {0, 1, 0, 1});
        yellow->SetFloat("_OutlineWidth", 0.3f);
        change(*yellow);
        pixels = Frame();
        EXPECT_EQ(renderer->stats().drawCalls, 4);
        int outlined = 0;
        for (glm::vec3 edge : {leftEdge, rightEdge}) {
            glm::ivec4 c = At(pixels, camera->WorldToScreenPoint(edge));
            outlined += c == glm::ivec4(0, 255, 0, 255) || c == glm::ivec4(255, 0, 255, 255);
        }
        EXPECT_GE(outlined, 1);
    }
    engine::MeshLibrary::Clear();
}

TEST_F(SceneRendererTest, OnlyGlossySurfacesShine) {
    // The sun behind the camera: a glossy ball shows a highlight near its middle.
    auto* sun = scene.CreateGameObject("Sun")->AddComponent<engine::Light>();
    sun->transform().SetLocalEulerAngles({0, 0, 0});
    auto ball = [&](float x, float gloss) {
        auto* r = Box({x, 0, 0}, {0.5f, 0.5f, 0.5f, 1}, "Toon");
        r->mesh.primitive = engine::PrimitiveType::Sphere;
        r->mesh.size = {2.5f, 2.5f, 2.5f};
        if (gloss > 0) r->material()->SetFloat("_Glossiness", gloss);
    };
    ball(-1.5f, 0.0f);
    ball(1.5f, 0.9f);
    auto pixels = Frame();
    auto brightest = [&](float x) {
        glm::vec3 c = camera->WorldToScreenPoint({x, 0, -1.25f});
        int best = 0;
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx)
                best = std::max(best, At(pixels, {c.x + float(dx), c.y + float(dy)}).x);
        return best;
    };
    EXPECT_LT(brightest(-1.5f), 150);
    EXPECT_GT(brightest(1.5f), 220);
}

TEST_F(SceneRendererTest, ParticlesBurstFallAndDie) {
    auto* effect = scene.CreateGameObject("Confetti")->AddComponent<engine::ParticleSystem>();
    effect->burstCount = 50;
    effect->lifetime = 1.0f;
    effect->colors = {{1, 1, 0, 1}};
    effect->Play();
    renderer->Advance(scene, 1.0f / 60);
    ASSERT_EQ(effect->particles().size(), 50u);
    float startY = effect->particles()[0].position.y;
    glm::vec3 startVelocity = effect->particles()[0].velocity;
    for (int i = 0; i < 30; ++i)
        renderer->Advance(scene, 1.0f / 60);
    // Gravity has bent the first one's path down from where its start speed would take it.
    EXPECT_LT(effect->particles()[0].position.y, startY + startVelocity.y * 0.5f);
    Frame();
    EXPECT_EQ(renderer->stats().particles, 50);
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    for (int i = 0; i < 60; ++i)
        renderer->Advance(scene, 1.0f / 60);
    EXPECT_TRUE(effect->particles().empty());
    EXPECT_FALSE(effect->isPlaying());
}

TEST_F(SceneRendererTest, CanvasImagesAndTextsDrawInTheirRectangles) {
    Box({0, 0, 0}, {0, 1, 0, 1});
    engine::GameObject* ui = scene.CreateGameObject("Canvas");
    ui->AddComponent<engine::Canvas>();
    engine::GameObject* panel = scene.CreateGameObject("Panel", ui);
    auto* rect = panel->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {400, 400};  // canvas units: 720 across the 90 pixels
    panel->AddComponent<engine::Image>()->color = {1, 0, 0, 1};
    engine::GameObject* label = scene.CreateGameObject("Label", panel);
    label->AddComponent<engine::RectTransform>()->sizeDelta = {400, 200};
    auto* text = label->AddComponent<engine::Text>();
    text->text = "<size=120>IIIII</size>";
    text->fontSize = 120;
    text->color = {1, 1, 1, 1};
    auto pixels = Frame();
    // The panel covers the middle 50 x 50 pixels over the box; the bars of the text are white.
    EXPECT_EQ(At(pixels, {45 - 20, 80 + 20}), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(At(pixels, {2, 2}), glm::ivec4(0, 0, 255, 255));
    int white = 0;
    for (int x = 25; x < 65; ++x)
        white += At(pixels, {float(x), 80})[1] > 200 && At(pixels, {float(x), 80})[2] > 200;
    EXPECT_GE(white, 5);  // five letters' stems cross the middle row
    // A hidden panel hides its label too.
    EXPECT_EQ(At(pixels, {45, 80 + 12}), glm::ivec4(255, 0, 0, 255));
    panel->SetActive(false);
    pixels = Frame();
    EXPECT_EQ(At(pixels, {45, 80 + 12}), glm::ivec4(0, 255, 0, 255));
}

TEST_F(SceneRendererTest, InterfaceTextAndFillsDrawOnTop) {
    Box({0, 0, 0}, {1, 0, 0, 1});
    engine::Font* font = engine::Font::Default();
    ASSERT_NE(font, nullptr);
    renderer->Render(scene);
    engine::UiPass& ui = renderer->ui();
    ui.Begin({90, 160});
    ui.DrawRect({0, 0}, {40, 20}, {1, 1, 1, 1}, nullptr, engine::FillMethod::Horizontal, 0.5f);
    ui.DrawRect({50, 120}, {90, 160}, {0, 1, 0, 1}, nullptr, engine::FillMethod::Radial360, 0.25f);
    EXPECT_EQ(ui.End(), 1);
    auto pixels = renderer->ReadPixels();
    EXPECT_EQ(At(pixels, {10, 10}), glm::ivec4(255, 255, 255, 255));
    EXPECT_EQ(At(pixels, {30, 10}), glm::ivec4(0, 0, 255, 255));
    EXPECT_EQ(At(pixels, {85, 155}), glm::ivec4(0, 255, 0, 255));  // top right quarter
    EXPECT_EQ(At(pixels, {55, 155}), glm::ivec4(0, 0, 255, 255));
    EXPECT_EQ(At(pixels, {85, 125}), glm::ivec4(0, 0, 255, 255));
}

// A figure marked to go over the interface is drawn on a panel that hides the world behind,
// with its outline, and by nothing in the world's own drawing; unmarked it is hidden again.
TEST_F(SceneRendererTest, WhatGoesOverTheInterfaceIsDrawnOnItsPanel) {
    Box({0, 0, 6}, {0, 1, 0, 1});  // the world behind the panel
    engine::GameObject* figure = scene.CreateGameObject("Figure");
    engine::MeshRenderer* box = Box({0, 0, 0}, {1, 0, 0, 1}, "Toon");
    box->transform().SetParent(&figure->transform());
    box->transform().localScale = glm::vec3(0.6f);
    box->GetMaterial(0).SetFloat("_OutlineWidth", 0.1f);
    box->GetMaterial(0).SetColor("_OutlineColor", {1, 1, 0, 1});
    engine::GameObject* ui = scene.CreateGameObject("Canvas");
    ui->AddComponent<engine::Canvas>();
    engine::GameObject* panel = scene.CreateGameObject("Panel", ui);
    panel->AddComponent<engine::RectTransform>()->sizeDelta = {600, 1000};
    panel->AddComponent<engine::Image>()->color = {1, 1, 1, 1};
    const glm::vec2 centre{45, 80};
    auto red = [](glm::ivec4 c) { return c.x > 100 && c.y < 60 && c.z < 60; };

    auto pixels = Frame();
    EXPECT_EQ(At(pixels, centre), glm::ivec4(255, 255, 255, 255)) << "under the panel";
    auto* over = figure->AddComponent<engine::OverInterface>();
    pixels = Frame();
    EXPECT_TRUE(red(At(pixels, centre)));
    EXPECT_EQ(At(pixels, {centre.x + 16, centre.y}), glm::ivec4(255, 255, 255, 255));
    int outline = 0;
    for (int x = 45; x < 70; ++x)
        outline += At(pixels, {float(x), centre.y}) == glm::ivec4(255, 255, 0, 255);
    EXPECT_GT(outline, 0) << "its outline comes over the panel too";
    EXPECT_EQ(renderer->stats().objects, 2);

    over->SetEnabled(false);
    pixels = Frame();
    EXPECT_EQ(At(pixels, centre), glm::ivec4(255, 255, 255, 255));
}

// Meshes made while the game runs (sliced pieces) come and go level after level: the GPU
// copies of those that are gone are freed, so their number stays that of one level's.
TEST_F(SceneRendererTest, GpuCopiesOfMeshesThatAreGoneAreFreed) {
    Frame();
    const size_t start = renderer->meshesOnGpu();
    std::weak_ptr<const engine::Mesh> earlier;
    for (int level = 0; level < 40; ++level) {
        std::vector<engine::GameObject*> pieces;
        for (int i = 0; i < 6; ++i) {
            auto* r = Box({float(i) - 2.5f, float(level % 3) - 1.0f, 0}, {1, 1, 1, 1});
            r->mesh = {};
            r->mesh.built = std::make_shared<const engine::Mesh>(
                engine::Primitives::Build(engine::PrimitiveType::Box, {0.8f, 0.8f, 0.8f}, 0));
            if (i == 0 && level == 0) earlier = r->mesh.built;
            pieces.push_back(&r->gameObject());
        }
        Frame();
        EXPECT_EQ(renderer->stats().objects, 6);
        EXPECT_EQ(renderer->meshesOnGpu(), start + 6);
        for (engine::GameObject* piece : pieces)
            scene.Destroy(piece);
        scene.Tick(1.0 / 60.0);
    }
    EXPECT_TRUE(earlier.expired());
    Frame();
    EXPECT_EQ(renderer->meshesOnGpu(), start);
}

// A mesh made where a freed one lay is uploaded anew, not drawn with the freed one's buffers.
TEST_F(SceneRendererTest, ANewMeshAtAFreedOnesAddressIsUploadedAnew) {
    alignas(engine::Mesh) static unsigned char place[sizeof(engine::Mesh)];
    auto quad = [](glm::vec4 colour) {
        auto* mesh = new (place)
            engine::Mesh(engine::Primitives::Build(engine::PrimitiveType::Quad, {2, 2, 1}, 0));
        for (auto& v : mesh->vertices)
            v.color = colour;
        return std::shared_ptr<const engine::Mesh>(mesh, [](const engine::Mesh* m) { m->~Mesh(); });
    };
    auto* r = Box({0, 0, 0}, {1, 1, 1, 1});
    r->mesh = {};
    r->mesh.built = quad({1, 0, 0, 1});
    auto pixels = Frame();
    const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_EQ(At(pixels, centre), glm::ivec4(255, 0, 0, 255));
    r->mesh = {};
    Frame();  // the renderer lets go of the red quad, which is freed
    r->mesh.built = quad({0, 1, 0, 1});
    EXPECT_EQ(r->ResolveMesh(), reinterpret_cast<const engine::Mesh*>(place));
    EXPECT_EQ(At(Frame(), centre), glm::ivec4(0, 255, 0, 255));
    r->mesh = {};
    Frame();
}

}  // namespace

namespace {

// A shader that does not compile or a program that does not link names its stage and keeps
// the driver's words; a good pair builds.
TEST_F(SceneRendererTest, AProgramThatFailsSaysWhichStageAndWhy) {
    const std::string vertex = "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n";
    const std::string fragment =
        "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
    struct Case {
        std::string vertex, fragment, starts;
    };
    const Case cases[] = {
        {"#version 300 es\nvoid main() { nonsense; }\n", fragment, "vertex shader: "},
        {vertex, "#version 300 es\nvoid main() { nonsense; }\n", "fragment shader: "},
        // Each stage compiles, but the fragment stage reads a varying nothing writes.
        {vertex,
         "#version 300 es\nprecision mediump float;\nin vec3 v;\nout vec4 c;\n"
         "void main() { c = vec4(v, 1.0); }\n",
         "link: "},
    };
    for (const Case& c : cases) {
        engine::GpuProgram program;
        std::string error;
        EXPECT_FALSE(program.Build(c.vertex, c.fragment, error)) << c.starts;
        EXPECT_EQ(error.rfind(c.starts, 0), 0u) << error;
        EXPECT_GT(error.size(), c.starts.size()) << "the driver's log is kept";
        EXPECT_EQ(program.id(), 0u);
    }
    engine::GpuProgram good;
    std::string error;
    EXPECT_TRUE(good.Build(vertex, fragment, error)) << error;
}

}  // namespace
#endif
