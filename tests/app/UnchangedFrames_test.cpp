// Which frames a window host leaves undrawn, on a small scene of each kind of thing drawn:
// an unchanged frame is skipped and would have drawn the very picture already shown; every
// kind of change draws.
#include "app/UnchangedFrames.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/WorldLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "support/ScreenshotRig.h"

#if RAILLEAP_NATIVE_TESTS  // draws with a GL driver
namespace {

constexpr glm::ivec2 kPicture{90, 160};

class UnchangedFramesScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(rig.Open(error, kPicture)) << error;
        Build();
    }
    void TearDown() override {
        rig.Close();
        engine::MeshLibrary::Clear();
    }

    // A fresh scene: a camera, a light, a box in view and one out of it, a body on a rig of
    // two bones, a canvas with an image and a text, a world label and a particle effect not
    // yet played.
    void Build() {
        engine::Screen::ResetSafeArea();
        unchanged = {};
        scene = std::make_unique<engine::Scene>();
        engine::Scene& scene = *this->scene;
        engine::GameObject* cam = scene.CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().localPosition = {0, 0, -10};
        camera = cam->AddComponent<engine::Camera>();
        camera->fogEnd = 0;
        light = scene.CreateGameObject("Sun")->AddComponent<engine::Light>();

        box = scene.CreateGameObject("Box")->AddComponent<engine::MeshRenderer>();
        box->mesh.primitive = engine::PrimitiveType::Box;
        box->mesh.size = {2, 2, 2};
        box->GetMaterial(0).SetColor("_Color", {0.9f, 0.3f, 0.2f, 1});
        far = scene.CreateGameObject("Behind")->AddComponent<engine::MeshRenderer>();
        far->mesh.primitive = engine::PrimitiveType::Box;
        far->transform().localPosition = {0, 0, -40};  // behind the camera

        // A square whose right half follows the arm, the arm a child of the hips, the hips
        // under a rig that is no bone itself.
        auto square = std::make_shared<engine::Mesh>(
            engine::Primitives::Build(engine::PrimitiveType::Quad, {2, 2, 1}, 0));
        square->name = "Square";
        for (auto& v : square->vertices) {
            v.joints = {v.position.x < 0 ? 0.0f : 1.0f, 0, 0, 0};
            v.weights = {1, 0, 0, 0};
        }
        square->inverseBindMatrices.assign(2, glm::mat4(1.0f));
        engine::MeshLibrary::AddModel("Test/Body", {square});
        boneRig = scene.CreateGameObject("Rig");
        engine::GameObject* hips = scene.CreateGameObject("Hips", boneRig);
        arm = scene.CreateGameObject("Arm", hips);
        auto* body = scene.CreateGameObject("Body")->AddComponent<engine::SkinnedMeshRenderer>();
        body->transform().localPosition = {2, -2, 0};
        body->mesh.model = "Test/Body";
        body->mesh.mesh = "Square";
        body->bones = {engine::Ref<engine::Transform>(&hips->transform()),
                       engine::Ref<engine::Transform>(&arm->transform())};

        engine::GameObject* ui = scene.CreateGameObject("Canvas");
        ui->AddComponent<engine::Canvas>();
        panel = scene.CreateGameObject("Panel", ui);
        panel->AddComponent<engine::RectTransform>()->sizeDelta = {300, 200};
        image = panel->AddComponent<engine::Image>();
        image->color = {0.2f, 0.4f, 1, 0.8f};
        engine::GameObject* label = scene.CreateGameObject("Label", ui);
        label->AddComponent<engine::RectTransform>()->sizeDelta = {600, 200};
        text = label->AddComponent<engine::Text>();
        text->text = "12";
        text->fontSize = 150;

        engine::GameObject* sign = scene.CreateGameObject("Sign");
        sign->AddComponent<engine::WorldLabel>();
        sign->transform().localPosition = {0, 3, 0};
        sign->transform().localScale = glm::vec3(0.02f);
        signText = sign->AddComponent<engine::Text>();
        signText->text = "A";
        signText->fontSize = 60;

        effect = scene.CreateGameObject("Confetti")->AddComponent<engine::ParticleSystem>();
        effect->burstCount = 20;
        effect->lifetime = 0.5f;
    }

    // One frame as the window runs it; a skipped frame is drawn all the same and must be the
    // picture of the last one drawn.
    bool Step(glm::ivec2 windowSize = kPicture) {
        scene->Tick(1.0 / 60.0);
        rig.renderer().Advance(*scene, 1.0f / 60.0f);
        const bool draw = unchanged.MustDraw(*scene, kPicture, windowSize);
        rig.Shoot(*scene, "UnchangedFrame");
        if (draw)
            shown = rig.pixels();
        else
            EXPECT_TRUE(rig.pixels() == shown) << "a skipped frame differs from the one shown";
        return draw;
    }

    std::unique_ptr<engine::Scene> scene;
    testing_support::ScreenshotRig rig;
    app::UnchangedFrames unchanged;
    std::vector<uint8_t> shown;
    engine::Camera* camera = nullptr;
    engine::Light* light = nullptr;
    engine::MeshRenderer *box = nullptr, *far = nullptr;
    engine::GameObject* panel = nullptr;
    engine::Image* image = nullptr;
    engine::Text *text = nullptr, *signText = nullptr;
    engine::ParticleSystem* effect = nullptr;
    engine::GameObject *boneRig = nullptr, *arm = nullptr;
};

TEST_F(UnchangedFramesScreenshot, AStillSceneDrawsItsFirstFrameThenSkips) {
    EXPECT_TRUE(Step());
    for (int i = 0; i < 30; ++i)
        EXPECT_FALSE(Step()) << "frame " << i;
    // What moves out of view changes nothing drawn.
    far->transform().localPosition.x += 1.0f;
    EXPECT_FALSE(Step());
    // Being told the picture was lost draws again.
    unchanged.Forget();
    EXPECT_TRUE(Step());
}

TEST_F(UnchangedFramesScreenshot, EachKindOfChangeDraws) {
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a moving object", [&] { box->transform().localPosition.x += 0.01f; }},
        {"a turning object",
         [&] {
             box->transform().SetLocalEulerAngles({0, 1, 0});
         }},
        {"a bone turning",
         [&] {
             arm->transform().SetLocalEulerAngles({0, 0, 20});
         }},
        {"the rig under the bones moving", [&] { boneRig->transform().localPosition.y += 0.1f; }},
        {"a material's colour",
         [&] {
             box->GetMaterial(0).SetColor("_Color", {0, 1, 0, 1});
         }},
        {"an object hidden", [&] { box->gameObject().SetActive(false); }},
        {"an object out of view coming in", [&] { far->transform().localPosition.z = 2; }},
        {"the camera moving", [&] { camera->transform().localPosition.y += 0.01f; }},
        {"the camera's field of view", [&] { camera->fieldOfView += 1; }},
        {"the background", [&] { camera->backgroundColor.g += 0.1f; }},
        {"the light", [&] { light->intensity *= 0.5f; }},
        {"an image's colour", [&] { image->color.a = 0.5f; }},
        {"an image's fill",
         [&] { image->type = engine::ImageType::Filled, image->fillAmount = 0.5f; }},
        {"an interface element moving",
         [&] { panel->GetComponent<engine::RectTransform>()->anchoredPosition.y += 1; }},
        {"an element's scale (a pop)", [&] { panel->transform().localScale = glm::vec3(1.05f); }},
        {"a text", [&] { text->text = "13"; }},
        {"a text's colour", [&] { text->color.a = 0.9f; }},
        {"a world label's text", [&] { signText->text = "B"; }},
        {"a world label moving", [&] { signText->transform().localPosition.x += 0.1f; }},
        {"particles", [&] { effect->Play(); }},
        {"the safe area",
         [&] {
             engine::Screen::SetSafeArea({0, 10, 90, 140});
         }},
        {"a press",
         [&] {
             scene->input().FeedPointerDown({45, 80});
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        Build();
        Step();
        ASSERT_FALSE(Step());
        change();
        EXPECT_TRUE(Step());
    }
}

TEST_F(UnchangedFramesScreenshot, ANewWindowSizeDraws) {
    Step();
    ASSERT_FALSE(Step());
    EXPECT_TRUE(Step({180, 320}));
    EXPECT_FALSE(Step({180, 320}));
}

TEST_F(UnchangedFramesScreenshot, HeldInputDrawsEveryFrameUntilReleased) {
    Step();
    scene->input().FeedPointerDown({45, 80});
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Step());
    scene->input().FeedPointerUp({45, 80});
    EXPECT_TRUE(Step());
    EXPECT_FALSE(Step());
}

}  // namespace
#endif
