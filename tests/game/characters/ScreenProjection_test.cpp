#include "game/characters/ScreenProjection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"

namespace game {
namespace {

// Coins and floating texts start where the main camera shows their place, with its own view.
TEST(ScreenProjectionTest, FollowsTheMainCamerasOwnFieldOfView) {
    engine::Screen::SetSize(720, 1280);
    engine::Scene scene;
    EXPECT_EQ(WorldToScreenPoint(scene, {0, 0, 5}), glm::vec3(360, 640, 0)) << "no camera";

    engine::GameObject* eye = scene.CreateGameObject("Camera");
    eye->tag = "MainCamera";
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = 45.0f;
    const float depth = 10.0f;
    glm::vec3 centre = WorldToScreenPoint(scene, {0, 0, depth});
    EXPECT_NEAR(centre.x, 360.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 640.0f, 1e-3f);
    EXPECT_NEAR(centre.z, depth, 1e-4f);
    // A point at the top edge of the 45 degree view lands on the screen's top row.
    glm::vec3 top = WorldToScreenPoint(scene, {0, std::tan(glm::radians(22.5f)) * depth, depth});
    EXPECT_NEAR(top.y, 1280.0f, 0.05f);
    glm::vec3 behind = WorldToScreenPoint(scene, {100, 50, -3});
    EXPECT_EQ(glm::vec2(behind), glm::vec2(360, 640)) << "put on the centre line";
}

}  // namespace
}  // namespace game
