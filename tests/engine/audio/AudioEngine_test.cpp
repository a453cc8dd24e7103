/*
 * Drives sounds through AudioEngine without a sound device and checks that they still start,
 * advance and end on time. AudioEngine is static, so its backend and volume can carry over from
 * test to test, and the tests here end by shutting it down. In the silent backend scene.Tick moves
 * playback on; with loopback, Render mixes the sound and moves it on. A temporary log sink catches
 * messages where a test checks what is reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "support/AudioProbe.h"

using engine::AudioBackendKind;
using engine::AudioEngine;
using engine::AudioSource;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The scene is a member, so it is destroyed after TearDown: its sources are still there when the
// engine shuts down.
class SilentAudioTest : public ::testing::Test {
  protected:
    void SetUp() override { AudioEngine::Init(AudioBackendKind::Silent); }
    void TearDown() override { AudioEngine::Shutdown(); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            scene.Tick(kFrame);
    }
    engine::Scene scene;
};

TEST_F(SilentAudioTest, PlaybackIsTimedByTheFrameClock) {
    // A half-second clip: at pitch 1 it ends after 30 frames, at pitch 2 after 15; a loop
    // goes on with its position wrapping.
    struct Case {
        float pitch;
        bool loop;
        // Frame counts two to either side of the expected end: half a second is 30 frames, so 28
        // and 32, and 15 frames at pitch 2 give 13 and 17. The loop runs 120 frames, two seconds,
        // and does not use stoppedBy.
        int stillPlayingAt, stoppedBy;
    };
    for (Case c :
         {Case{1.0f, false, 28, 32}, Case{2.0f, false, 13, 17}, Case{1.0f, true, 120, 0}}) {
        AudioSource& s = *scene.CreateGameObject("s")->AddComponent<AudioSource>();
        s.SetClip(testing_support::SineClip(440.0, 0.5));
        s.SetPitch(c.pitch);
        s.SetLoop(c.loop);
        s.Play();
        Run(c.stillPlayingAt);
        EXPECT_TRUE(s.isPlaying()) << c.pitch;
        if (c.loop) {
            EXPECT_LT(s.time(), 0.5);
        } else {
            Run(c.stoppedBy - c.stillPlayingAt);
            EXPECT_FALSE(s.isPlaying()) << c.pitch;
        }
        s.Stop();
    }
}

TEST_F(SilentAudioTest, LayeredPlaysAreCountedWithoutADevice) {
    AudioSource& s = *scene.CreateGameObject("s")->AddComponent<AudioSource>();
    const auto clip = testing_support::SineClip(440.0, 0.2);
    s.PlayOneShot(clip);
    s.PlayOneShot(clip);
    EXPECT_EQ(AudioEngine::playingCount(), 2);
    // 0.2 seconds are 12 frames, so after 15 both have ended.
    Run(15);
    EXPECT_EQ(AudioEngine::playingCount(), 0);
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioEngineTest, AMissingDeviceFallsBackToSilenceAndSaysSoOnce) {
    std::vector<std::string> messages;
    auto old = engine::Log::SetSink([&](std::string_view m) { messages.emplace_back(m); });
    EXPECT_EQ(AudioEngine::Init(AudioBackendKind::Device, "no such output"),
              AudioBackendKind::Silent);
    EXPECT_EQ(AudioEngine::Init(AudioBackendKind::Device, "no such output"),
              AudioBackendKind::Silent);
    // Put back before the ASSERT, which returns from the test on failure and would leave the sink
    // writing into a destroyed vector.
    engine::Log::SetSink(old);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("without sound"), std::string::npos) << messages[0];

    // The game still plays: sounds are timed as if heard.
    engine::Scene scene;
    AudioSource& s = *scene.CreateGameObject("s")->AddComponent<AudioSource>();
    s.SetClip(testing_support::SineClip(440.0, 0.5));
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    AudioEngine::Shutdown();
}

TEST(AudioEngineTest, WithoutInitTheFirstSoundIsSilentAndQuiet) {
    // Clears whatever an earlier test set up, so that Play itself has to bring the engine up.
    AudioEngine::Shutdown();
    std::vector<std::string> messages;
    auto old = engine::Log::SetSink([&](std::string_view m) { messages.emplace_back(m); });
    engine::Scene scene;
    AudioSource& s = *scene.CreateGameObject("s")->AddComponent<AudioSource>();
    s.SetClip(testing_support::SineClip(440.0, 0.5));
    s.Play();
    engine::Log::SetSink(old);
    EXPECT_EQ(AudioEngine::kind(), AudioBackendKind::Silent);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(messages.empty());
    AudioEngine::Shutdown();
}

#if RAILLEAP_NATIVE_TESTS  // listens to OpenAL Soft's loopback mixer
TEST_F(SilentAudioTest, ASwitchOfBackendKeepsWhatPlaysAtItsPlace) {
    // The page's case: the menu music and a sound start silent, the device opens later.
    auto source = [&](double hz, double seconds, bool loop) -> AudioSource& {
        AudioSource& s = *scene.CreateGameObject("s")->AddComponent<AudioSource>();
        s.SetClip(testing_support::SineClip(hz, seconds));
        s.SetLoop(loop);
        s.Play();
        return s;
    };
    testing_support::LoopbackAudio audio;  // silent again when the test ends
    ASSERT_TRUE(audio.ok()) << "no loopback mixer";
    // Opening loopback above shows that it is available; the sounds then have to start on the
    // silent backend for the switch to mean anything.
    AudioEngine::Init(AudioBackendKind::Silent);
    AudioSource& music = source(440.0, 1.0, true);
    AudioSource& shot = source(1000.0, 2.0, false);
    AudioSource& stopped = source(660.0, 2.0, false);
    Run(24);
    stopped.Stop();
    ASSERT_EQ(AudioEngine::Switch(AudioBackendKind::Loopback), AudioBackendKind::Loopback);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(shot.isPlaying());
    EXPECT_FALSE(stopped.isPlaying());
    EXPECT_EQ(AudioEngine::playingCount(), 2);
    // 24 silent frames of 1/60 second are 0.4 seconds; a sound restarted by the switch would be at
    // 0.
    EXPECT_NEAR(shot.time(), 0.4, 0.01);
    EXPECT_GT(testing_support::Rms(AudioEngine::Render(AudioEngine::kMixRate / 4)), 0.1);

    // The sound ends where it would have without the switch, and the music goes on.
    AudioEngine::Render(AudioEngine::kMixRate * 3 / 2);
    EXPECT_FALSE(shot.isPlaying());
    ASSERT_TRUE(music.isPlaying());
    const auto mix = AudioEngine::Render(AudioEngine::kMixRate / 4);
    EXPECT_NEAR(testing_support::ZeroCrossingHz(mix), 440.0, 2.0);
}
#endif

TEST(AudioEngineTest, GlobalVolumeOutlivesReinitialisingAndIsClamped) {
    AudioEngine::SetVolume(0.0f);
    AudioEngine::Init(AudioBackendKind::Silent);
    EXPECT_EQ(AudioEngine::volume(), 0.0f);
    AudioEngine::SetVolume(3.0f);
    EXPECT_EQ(AudioEngine::volume(), 1.0f);
    AudioEngine::SetVolume(-1.0f);
    EXPECT_EQ(AudioEngine::volume(), 0.0f);
    // The volume survives Init, so full volume is put back for the tests that follow.
    AudioEngine::SetVolume(1.0f);
    AudioEngine::Shutdown();
}

}  // namespace
