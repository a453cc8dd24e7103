#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"

namespace {

using engine::Asset;
using engine::Color;
using engine::Material;

Asset<Material> Shared(Color c) {
    auto m = std::make_shared<Material>();
    m->shader = "Toon";
    m->SetColor("_Color", c);
    return Asset<Material>("Materials/Shared", m);
}

TEST(RendererTest, FirstChangeMakesAnOwnCopyAndLeavesTheSharedOne) {
    engine::Scene scene;
    auto shared = Shared({0, 0, 1, 1});
    auto* a = scene.CreateGameObject("A")->AddComponent<engine::MeshRenderer>();
    auto* b = scene.CreateGameObject("B")->AddComponent<engine::MeshRenderer>();
    a->materials = {shared};
    b->materials = {shared};
    EXPECT_FALSE(a->HasOwnMaterial(0));

    a->material()->SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
    EXPECT_TRUE(a->HasOwnMaterial(0));
    EXPECT_EQ(a->MaterialFor(0)->GetColor("_Color"), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(b->MaterialFor(0)->GetColor("_Color"), (Color{0, 0, 1, 1}));
    EXPECT_EQ(shared->GetColor("_Color"), (Color{0, 0, 1, 1}));
    // Later changes go to the same copy.
    Material* own = a->material();
    a->material()->SetFloat("_Arc2", 90);
    EXPECT_EQ(a->material(), own);
    EXPECT_EQ(a->MaterialFor(0)->GetFloat("_Arc2"), 90.0f);

    // A copy of the object starts from the changed look but changes on its own.
    auto* c = engine::Instantiate(a->gameObject())->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(c->MaterialFor(0)->GetFloat("_Arc2"), 90.0f);
    c->material()->SetFloat("_Arc2", 10);
    EXPECT_EQ(a->MaterialFor(0)->GetFloat("_Arc2"), 90.0f);

    // A skin swap replaces the copy with the new shared material.
    a->SetSharedMaterial(Shared({1, 0, 0, 1}));
    EXPECT_FALSE(a->HasOwnMaterial(0));
    EXPECT_EQ(a->MaterialFor(0)->GetColor("_Color"), (Color{1, 0, 0, 1}));
}

TEST(RendererTest, AMissingMaterialBecomesAToonCopyOfThePartColour) {
    engine::Scene scene;
    auto* r = scene.CreateGameObject("A")->AddComponent<engine::MeshRenderer>();
    // With neither a material nor a mesh there is nothing to copy.
    EXPECT_EQ(r->material(), nullptr);
    r->mesh.primitive = engine::PrimitiveType::Box;
    EXPECT_EQ(r->MaterialFor(0), nullptr);
    ASSERT_NE(r->material(), nullptr);
    Material& m = *r->material();
    EXPECT_EQ(m.shader, "Toon");
    EXPECT_EQ(m.GetColor("_Color"), Color::White());
    EXPECT_EQ(r->MaterialFor(0), &m);
}

TEST(RendererTest, RenderWorldKeepsEnabledRenderersOnly) {
    engine::Scene scene;
    auto* r = scene.CreateGameObject("A")->AddComponent<engine::MeshRenderer>();
    auto& world = scene.System<engine::RenderWorld>();
    ASSERT_EQ(world.renderers().size(), 1u);
    r->SetEnabled(false);
    EXPECT_TRUE(world.renderers().empty());
    r->SetEnabled(true);
    r->gameObject().SetActive(false);
    EXPECT_TRUE(world.renderers().empty());
    r->gameObject().SetActive(true);
    scene.Destroy(&r->gameObject());
    scene.Tick(1.0 / 60);
    EXPECT_TRUE(world.renderers().empty());
}

TEST(CameraTest, WorldToScreenPointMatchesKnownPoses) {
    engine::Scene scene;
    engine::GameObject* go = scene.CreateGameObject("Main Camera");
    go->tag = "MainCamera";
    auto* cam = go->AddComponent<engine::Camera>();
    cam->fieldOfView = 90;
    engine::Camera::SetScreenSize({720, 1280});
    ASSERT_EQ(engine::Camera::main(), cam);
    // Looking along +z from the origin: the centre, then a point up and to the right.
    glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 360, 1e-3);
    EXPECT_NEAR(centre.y, 640, 1e-3);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    // With a 90 degree vertical view, y = z is the top edge; x keeps the same scale.
    glm::vec3 top = cam->WorldToScreenPoint({0, 10, 10});
    EXPECT_NEAR(top.y, 1280, 1e-2);
    glm::vec3 right = cam->WorldToScreenPoint({5, 0, 10});
    EXPECT_NEAR(right.x, 360 + 640 * 0.5f, 1e-2);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0);
    // Turned to look along +x from (0, 0, -3), raised by 2: +z is now to the left.
    go->transform().localPosition = {0, 2, -3};
    go->transform().SetLocalEulerAngles({0, 90, 0});
    glm::vec3 ahead = cam->WorldToScreenPoint({10, 2, -3});
    EXPECT_NEAR(ahead.x, 360, 1e-2);
    EXPECT_NEAR(ahead.y, 640, 1e-2);
    EXPECT_LT(cam->WorldToScreenPoint({10, 2, 0}).x, 360);
    EXPECT_LT(cam->WorldToScreenPoint({10, 0, -3}).y, 640);
    // A pixel and a distance lead back to the point shown there, in any pose.
    go->transform().SetLocalEulerAngles({50, -75, 10});
    for (glm::vec3 p :
         {glm::vec3(360, 640, 4), glm::vec3(10, 1270, 12), glm::vec3(700, 30, 0.5f)}) {
        const glm::vec3 back = cam->WorldToScreenPoint(cam->ScreenToWorldPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-2);
        EXPECT_NEAR(back.y, p.y, 1e-2);
        EXPECT_NEAR(back.z, p.z, 1e-3);
    }
}

}  // namespace
