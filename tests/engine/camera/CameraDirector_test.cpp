/*
 * Runs scenes with one CameraBrain and several VirtualCameras to check which camera is live and
 * where the main camera ends up. On a Tick, virtual cameras follow and look at their targets, the
 * enabled camera with the highest priority is chosen, and the brain's transform takes its pose.
 * Changes to priorities, targets or active state therefore show after the next Tick, which is why
 * the tests tick before they check.
 */
#include "engine/camera/CameraDirector.h"

#include <gtest/gtest.h>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class CameraDirectorTest : public ::testing::Test {
  protected:
    VirtualCamera* Camera(const char* name, int priority, glm::vec3 at) {
        auto* cam = scene.CreateGameObject(name)->AddComponent<VirtualCamera>();
        cam->priority = priority;
        cam->transform().SetPosition(at);
        return cam;
    }
    glm::vec3 MainPosition() const { return brain->transform().position(); }

    // The scene must be declared before brain, because brain's initialiser creates its object in
    // it.
    Scene scene;
    CameraBrain* brain = scene.CreateGameObject("Main Camera")->AddComponent<CameraBrain>();
};

TEST_F(CameraDirectorTest, MainCameraTakesTheHighestPriorityPose) {
    auto* main = Camera("main", 10, {1, 2, 3});
    auto* win = Camera("win", 9, {7, 7, 7});
    scene.Tick(kFrame);
    // The main camera's object also matches the chosen pose exactly, so there is no blending
    // between cameras in this setup.
    EXPECT_EQ(MainPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(brain->liveCamera.get(), main);

    // Lowering the main camera below another hands the view over the same frame.
    main->priority = 8;
    scene.Tick(kFrame);
    EXPECT_EQ(MainPosition(), glm::vec3(7, 7, 7));
    EXPECT_EQ(brain->liveCamera.get(), win);

    win->gameObject().SetActive(false);
    scene.Tick(kFrame);
    EXPECT_EQ(brain->liveCamera.get(), main) << "an inactive camera is not a candidate";
}

TEST_F(CameraDirectorTest, TieGoesToTheCameraEnabledLast) {
    auto* a = Camera("a", 10, {1, 0, 0});
    auto* b = Camera("b", 10, {2, 0, 0});
    scene.Tick(kFrame);
    EXPECT_EQ(brain->liveCamera.get(), b);
    // Both cameras have priority 10 and b was created later, so b wins at first. Switching a off
    // and on makes it the one enabled last.
    a->SetEnabled(false);
    a->SetEnabled(true);
    scene.Tick(kFrame);
    EXPECT_EQ(brain->liveCamera.get(), a);
}

TEST_F(CameraDirectorTest, FollowAndLookAtPlaceTheCameraUntilTheFollowIsCleared) {
    auto* cam = Camera("cam", 10, {0, 0, 0});
    GameObject* runner = scene.CreateGameObject("runner");
    GameObject* sight = scene.CreateGameObject("sight");
    sight->transform().SetPosition({0, 5, 20});
    cam->follow = &runner->transform();
    cam->lookAt = &sight->transform();
    cam->followOffset = {0, 5, -10};

    runner->transform().SetPosition({3, 0, 0});
    scene.Tick(kFrame);
    // The offset is added to the target's position: (3, 0, 0) + (0, 5, -10) = (3, 5, -10).
    EXPECT_EQ(MainPosition(), glm::vec3(3, 5, -10));
    glm::vec3 toSight = glm::normalize(glm::vec3(0, 5, 20) - glm::vec3(3, 5, -10));
    glm::vec3 forward = brain->transform().forward();
    EXPECT_NEAR(glm::dot(forward, toSight), 1.0f, 1e-5f);

    cam->follow.Reset();
    // The runner moves far away, so a camera that still followed it would land at (50, 5, -10).
    runner->transform().SetPosition({50, 0, 0});
    scene.Tick(kFrame);
    EXPECT_EQ(MainPosition(), glm::vec3(3, 5, -10)) << "with no follow target it stays put";
}

TEST_F(CameraDirectorTest, LookingStraightDownOrUpKeepsAValidPoseAndTheHeading) {
    // Upright and facing +z, the camera tilts onto a target right below or above it.
    for (float targetY : {0.0f, 20.0f}) {
        // The camera sits at y = 10, so a target at 0 is straight below (-1) and one at 20
        // straight above (1).
        const float along = targetY > 10.0f ? 1.0f : -1.0f;
        auto* cam = Camera("cam", 10, {0, 10, 0});
        GameObject* target = scene.CreateGameObject("target");
        target->transform().SetPosition({0, targetY, 0});
        cam->lookAt = &target->transform();
        for (int frame = 0; frame < 2; ++frame) {  // turning, then already turned
            scene.Tick(kFrame);
            EXPECT_NEAR(brain->transform().forward().y, along, 1e-5f) << targetY << " " << frame;
            // Tilting down from +z swings the up vector to +z, and tilting up swings it to -z,
            // hence the opposite sign. Here the view direction is parallel to world up, so up
            // cannot be worked out from those two alone.
            EXPECT_NEAR(brain->transform().up().z, -along, 1e-5f) << targetY << " " << frame;
        }
        // Takes this round's camera out so that it does not stay a candidate in the next one.
        scene.Destroy(&cam->gameObject());
    }
}

TEST_F(CameraDirectorTest, DestroyedTargetsAndCamerasAreForgotten) {
    auto* keep = Camera("keep", 5, {1, 1, 1});
    auto* gone = Camera("gone", 20, {9, 9, 9});
    GameObject* target = scene.CreateGameObject("target");
    target->transform().SetPosition({4, 4, 4});
    keep->follow = &target->transform();
    scene.Destroy(target);
    scene.Destroy(&gone->gameObject());
    scene.Tick(kFrame);  // the target still exists in this frame's camera step
    // The follow step ran before the target went away, so the camera moved from (1, 1, 1) to the
    // target's position and keeps that place afterwards.
    EXPECT_EQ(keep->transform().position(), glm::vec3(4, 4, 4));
    scene.Tick(kFrame);
    EXPECT_EQ(brain->liveCamera.get(), keep);
    EXPECT_EQ(MainPosition(), glm::vec3(4, 4, 4)) << "a lost target leaves the camera in place";
}

}  // namespace
}  // namespace engine
