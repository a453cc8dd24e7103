/*
 * Listens to AudioSource channels by mixing them into memory and measuring peak level and
 * frequency. A test sets up channels, starts them and calls AudioEngine::Render, which both
 * returns the mix and moves playback on, so each call hears the stretch after the last one. Scene
 * ticks do the same but collect the sound for TakeCaptured. Clip lengths are chosen so that sounds
 * last as long as a test needs them, and amplitudes so that the sums measured stay below full
 * scale.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "support/AudioProbe.h"

using engine::AudioEngine;
using engine::AudioSource;
using testing_support::Peak;
using testing_support::SineClip;

#if RAILLEAP_NATIVE_TESTS  // listens to OpenAL Soft's loopback mixer
namespace {

// Render counts stereo frames, so kRate / 10 is a tenth of a second.
constexpr int kRate = AudioEngine::kMixRate;

// Channels in a scene, mixed by the loopback backend; tests render the mix themselves.
class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(audio.ok()) << "no loopback mixer"; }
    AudioSource& Channel(const char* name = "channel") {
        return *scene.CreateGameObject(name)->AddComponent<AudioSource>();
    }
    // Declared before scene and so destroyed after it: the sources go while the mixer is still
    // there.
    testing_support::LoopbackAudio audio;
    engine::Scene scene;
};

TEST_F(AudioSourceTest, PitchScalesTheFrequencyHeard) {
    const auto clip = SineClip(440.0, 1.0);
    for (float pitch : {0.5f, 0.8f, 1.0f, 1.35f, 2.0f}) {
        AudioSource& s = Channel();
        s.SetClip(clip);
        s.SetPitch(pitch);
        s.Play();
        // At pitch 2 a quarter of a second uses half of the one-second clip, so no pitch runs off
        // its end. The tolerance is 0.5 percent, 4.4 Hz at 880.
        const auto mix = AudioEngine::Render(kRate / 4);
        EXPECT_NEAR(testing_support::ZeroCrossingHz(mix), 440.0 * pitch, 440.0 * pitch * 0.005)
            << "pitch " << pitch;
        s.Stop();
    }
}

TEST_F(AudioSourceTest, MonoClipComesOutAtItsOwnLevelOnBothSides) {
    // No panning loss: a 0.5 sine is 0.5 left and right, scaled by the channel's volume.
    AudioSource& s = Channel();
    s.SetClip(SineClip(500.0, 1.0, 0.5f));
    for (float volume : {1.0f, 0.5f}) {
        s.SetVolume(volume);
        s.Play();
        const auto mix = AudioEngine::Render(kRate / 10);
        EXPECT_NEAR(Peak(mix, 0), 0.5f * volume, 0.01f) << volume;
        EXPECT_NEAR(Peak(mix, 1), 0.5f * volume, 0.01f) << volume;
    }
}

TEST_F(AudioSourceTest, LayeredOneShotsSumWhilePlayRestarts) {
    const auto clip = SineClip(300.0, 1.0, 0.1f);
    AudioSource& s = Channel();
    s.SetClip(clip);

    for (int i = 0; i < 8; ++i)
        s.PlayOneShot(clip);
    EXPECT_EQ(AudioEngine::playingCount(), 8);
    // Eight sines started together are in phase, so their peaks add up: 8 * 0.1 = 0.8.
    EXPECT_NEAR(Peak(AudioEngine::Render(kRate / 10)), 0.8f, 0.02f);

    s.Stop();
    s.Play();
    s.Play();
    EXPECT_EQ(AudioEngine::playingCount(), 1);
    EXPECT_NEAR(Peak(AudioEngine::Render(kRate / 10)), 0.1f, 0.005f);
    EXPECT_LT(s.time(), 0.11) << "the second Play started from the beginning";
}

TEST_F(AudioSourceTest, VolumeAndPitchReachWhatIsAlreadySounding) {
    AudioSource& s = Channel();
    const auto clip = SineClip(400.0, 2.0, 0.4f);
    s.PlayOneShot(clip);
    s.SetClip(clip);
    s.Play();
    AudioEngine::Render(kRate / 20);
    s.SetVolume(0.25f);
    s.SetPitch(1.5f);
    AudioEngine::Render(kRate / 20);  // let the gain change settle
    const auto mix = AudioEngine::Render(kRate / 5);
    // The one-shot and the played clip started together and both take the new volume: 2 * 0.4 *
    // 0.25 = 0.2. Pitch gives 400 * 1.5 = 600 Hz.
    EXPECT_NEAR(Peak(mix), 2 * 0.4f * 0.25f, 0.02f);
    EXPECT_NEAR(testing_support::ZeroCrossingHz(mix), 600.0, 3.0);
}

TEST_F(AudioSourceTest, GlobalVolumeZeroRendersSilence) {
    AudioSource& s = Channel();
    s.SetClip(SineClip(440.0, 1.0, 0.8f));
    AudioEngine::SetVolume(0.0f);
    s.Play();
    s.PlayOneShot(s.clip());
    EXPECT_TRUE(s.isPlaying()) << "muting silences the output, not the game's timing";
    EXPECT_EQ(Peak(AudioEngine::Render(kRate / 10), 0), 0.0f);

    AudioEngine::SetVolume(0.5f);
    AudioEngine::Render(kRate / 20);
    EXPECT_NEAR(Peak(AudioEngine::Render(kRate / 10), 1), 0.8f, 0.03f);  // two plays at half
}

TEST_F(AudioSourceTest, StopEndsEverythingAndClipsEndUnlessLooping) {
    AudioSource& once = Channel("once");
    AudioSource& looped = Channel("looped");
    const auto shortClip = SineClip(440.0, 0.1);
    once.SetClip(shortClip);
    looped.SetClip(shortClip);
    looped.SetLoop(true);
    once.Play();
    once.PlayOneShot(shortClip);
    looped.Play();
    // A quarter of a second is two and a half times the clip, so both sounds of once have ended
    // and looped is in its third pass.
    AudioEngine::Render(kRate / 4);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying());

    looped.PlayOneShot(shortClip);
    looped.Stop();
    EXPECT_FALSE(looped.isPlaying());
    EXPECT_EQ(Peak(AudioEngine::Render(kRate / 10)), 0.0f);
}

TEST_F(AudioSourceTest, AClipOrChannelMissingPlaysNothing) {
    AudioSource& s = Channel();
    s.Play();
    s.PlayOneShot({});
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(AudioEngine::playingCount(), 0);
}

TEST_F(AudioSourceTest, FullPoolCutsTheOldestOneShotAndSparesLoops) {
    AudioSource& music = Channel("music");
    AudioSource& early = Channel("early");
    AudioSource& busy = Channel("busy");
    const auto clip = SineClip(200.0, 2.0, 0.01f);
    music.SetClip(clip);
    music.SetLoop(true);
    music.Play();
    early.PlayOneShot(clip);
    // Nothing is rendered here, so no sound ends by itself; early can lose its voice only to the
    // later plays. The pool has to be smaller than the 202 sounds asked for.
    for (int i = 0; i < 200; ++i)
        busy.PlayOneShot(clip);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(early.isPlaying()) << "the oldest one-shot gave its voice away";
    const int sounding = AudioEngine::playingCount();
    early.Stop();  // its stale voice must not stop the newer sound in that slot
    EXPECT_EQ(AudioEngine::playingCount(), sounding);
}

TEST_F(AudioSourceTest, SceneFramesMixIntoTheCaptureAndDisablingStops) {
    engine::GameObject* go = scene.CreateGameObject("speaker");
    AudioSource& s = *go->AddComponent<AudioSource>();
    s.SetClip(SineClip(440.0, 2.0, 0.5f));
    s.Play();
    for (int i = 0; i < 30; ++i)
        scene.Tick(1.0f / 60.0f);
    const auto half = AudioEngine::TakeCaptured();
    // The size counts samples, two for each of the kRate / 2 frames that 30 ticks of 1/60 second
    // make.
    EXPECT_EQ(half.size(), size_t(kRate) / 2 * 2) << "half a second of stereo frames";
    EXPECT_NEAR(testing_support::ZeroCrossingHz(half), 440.0, 2.0);

    go->SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    scene.Tick(1.0f / 60.0f);
    // TakeCaptured empties the capture, so this holds just the tick after the channel was
    // disabled.
    EXPECT_EQ(Peak(AudioEngine::TakeCaptured()), 0.0f);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAChannelLoadedIntoTheScene) {
    auto root = std::make_unique<engine::GameObject>("jingle");
    auto* s = root->AddComponent<AudioSource>();
    s->SetClip(SineClip(440.0, 1.0));
    s->playOnAwake = true;
    EXPECT_FALSE(s->isPlaying());
    // playOnAwake has to be set before Adopt, since entering the scene is what starts the clip.
    // Only ownership moves, so s stays valid.
    scene.Adopt(std::move(root));
    EXPECT_TRUE(s->isPlaying());
}

}  // namespace
#endif
