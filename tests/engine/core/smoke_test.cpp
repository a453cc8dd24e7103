/*
 * Runs one frame with one object and checks that it stays.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"

TEST(SceneSmoke, RunsFrames) {
    engine::Scene scene;
    scene.CreateGameObject("a");
    scene.Tick(1.0f / 60.0f);
    EXPECT_EQ(scene.roots().size(), 1u);
}
