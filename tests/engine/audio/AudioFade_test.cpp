/*
 * Fades a source's volume with a tween driven by scene ticks, first to its end and then cut short
 * by Tween::Kill.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioFade.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"

namespace {

TEST(AudioFadeTest, FadesTheVolumeEvenlyAndIsKilledWithTheChannelsTweens) {
    engine::AudioEngine::Init(engine::AudioBackendKind::Silent);
    engine::Scene scene;
    auto& s = *scene.CreateGameObject("s")->AddComponent<engine::AudioSource>();
    int completed = 0;
    engine::AudioFade::To(s, 0.0f, 0.5f).OnComplete([&] { ++completed; });
    for (int i = 0; i < 15; ++i)
        scene.Tick(1.0f / 60.0f);
    // 15 frames are half of the 0.5 s fade; the tolerance covers one frame's step of about 0.033.
    EXPECT_NEAR(s.volume(), 0.5f, 0.04f);
    for (int i = 0; i < 16; ++i)
        scene.Tick(1.0f / 60.0f);
    EXPECT_EQ(s.volume(), 0.0f);
    EXPECT_EQ(completed, 1);

    engine::AudioFade::To(s, 1.0f, 0.5f).OnComplete([&] { ++completed; });
    scene.Tick(1.0f / 60.0f);
    EXPECT_EQ(engine::Tween::Kill(s), 1);
    for (int i = 0; i < 40; ++i)
        scene.Tick(1.0f / 60.0f);
    // One frame raised the volume to about 0.033 before the kill, and 40 more must not move it.
    EXPECT_LT(s.volume(), 0.1f);
    EXPECT_EQ(completed, 1);
    engine::AudioEngine::Shutdown();
}

}  // namespace
