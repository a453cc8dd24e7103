/*
 * Puts an AudioManager into a real scene and checks both its channel state and the samples it
 * mixes. Most tests fill the sound tables in code through Build, call the manager, then let Run
 * tick the scene and hand back the audio mixed meanwhile, which the probes measure as peak, RMS or
 * frequency. Captured audio is taken out on each read, so a result covers the frames since the
 * previous one. Two tests load their tables from JSON through SceneLoader instead, to cover
 * missing clips and default values. Fades advance with the ticked frames, so the timings below are
 * frame counts in disguise.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/audio/AudioManager.h"
#include "support/AudioProbe.h"

using engine::AudioEngine;
using engine::AudioSource;
using game::AudioManager;
using game::MainSoundsClass;
using game::SfxClipsClass;
using testing_support::Peak;
using testing_support::Rms;
using testing_support::ZeroCrossingHz;

#if RAILLEAP_NATIVE_TESTS  // listens to OpenAL Soft's loopback mixer
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The RMS of a sine is its peak divided by the square root of 2, so 0.5 gives about 0.354. Tests
// multiply this by the volume they expect.
constexpr double kToneRms = 0.5 / 1.4142135;  // of the test clips' 0.5 sine

// The manager in a scene, heard through the loopback mixer frame by frame.
class AudioManagerTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so no test measures a mixer that
    // failed to open.
    void SetUp() override { ASSERT_TRUE(audio.ok()) << "no loopback mixer"; }

    // Both tables are filled before the scene adopts the object, because tests read the assigned
    // channels as soon as this returns. The scene owns the manager, so the reference is good only
    // until it is destroyed.
    AudioManager& Build(std::vector<SfxClipsClass> sfx, std::vector<MainSoundsClass> music = {}) {
        auto root = std::make_unique<engine::GameObject>("AudioManager");
        auto* m = root->AddComponent<AudioManager>();
        m->sfxClips = std::move(sfx);
        m->mainSounds = std::move(music);
        scene.Adopt(std::move(root));
        // Drops whatever was captured earlier, so that the first Run of a test holds only sound
        // from this manager on.
        AudioEngine::TakeCaptured();
        return *m;
    }
    // Runs frames for `seconds` and returns what they mixed.
    std::vector<float> Run(double seconds) {
        // Rounded rather than truncated, so a product that falls just short of a whole number does
        // not lose a frame. Run(0.25) ticks 15 times and Run(kFrame) once.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i)
            scene.Tick(kFrame);
        return AudioEngine::TakeCaptured();
    }
    static MainSoundsClass Track(std::string name, bool alwaysOn, bool mainMenuOnly,
                                 bool autoPlay = false) {
        MainSoundsClass t;
        t.clipName = std::move(name);
        t.soundClip = testing_support::SineClip(440.0, 4.0);
        t.autoPlay = autoPlay;
        t.alwaysOn = alwaysOn;
        t.mainMenuOnly = mainMenuOnly;
        return t;
    }
    static SfxClipsClass Sfx(std::string name, double seconds = 1.0) {
        SfxClipsClass e;
        e.clipName = std::move(name);
        e.audioClip = testing_support::SineClip(440.0, seconds);
        return e;
    }
    // Track leaves mySource unset, so this is for entries taken from a built manager's mainSounds,
    // not for a fresh Track.
    static bool Playing(const MainSoundsClass& t) { return t.mySource->isPlaying(); }

    // Declared before the scene because members are destroyed in reverse order: the scene and the
    // sources in it go first, while the mixer is still there.
    testing_support::LoopbackAudio audio;
    engine::Scene scene;
};

TEST_F(AudioManagerTest, WakingRegistersAndGivesChannelsByTheEntriesFlags) {
    SfxClipsClass button = Sfx("Button"), jump = Sfx("Jump"), spin = Sfx("Spin"),
                  twin = Sfx("Jump");
    button.usingPitch = true;
    spin.randomizePitch = true;
    // Jump's twin asks for 0.3 so that the volume check below means something: waking must leave
    // the shared channel at 1 whatever its entries want.
    twin.clipVolume = 0.3f;
    AudioManager& m = Build({button, jump, spin, twin}, {Track("Ambience", true, false, true),
                                                         Track("MainGame", false, false)});

    EXPECT_EQ(game::RootManager::Current()->audioManager, &m);
    AudioSource* shared = m.mainSfxSource();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->volume(), 1.0f);
    EXPECT_EQ(shared->pitch(), 1.0f);
    EXPECT_EQ(m.sfxClips[1].mySource.get(), shared);
    // Entries 0 and 2 carry usingPitch and randomizePitch. Each needs its own channel, since
    // changing the pitch of the shared one would bend every effect playing on it.
    for (int own : {0, 2}) {
        AudioSource* s = m.sfxClips[own].mySource.get();
        EXPECT_NE(s, shared) << own;
        EXPECT_FALSE(s->isPlaying()) << own;
        EXPECT_EQ(s->clip(), m.sfxClips[own].audioClip) << own;
    }
    // The map leads from a name to an index in sfxClips. "Jump" stands at 1 and at 3, and the
    // later index replaces the earlier.
    EXPECT_EQ(m.SfxSources.at("Jump"), 3u) << "the later entry of a name wins";

    EXPECT_TRUE(Playing(m.mainSounds[0])) << "autoPlay starts at once";
    EXPECT_TRUE(m.mainSounds[0].mySource->loop());
    EXPECT_FALSE(Playing(m.mainSounds[1]));

    // The manager is given one frame to go away before the root is asked whether it has let go of
    // it.
    scene.Destroy(&m.gameObject());
    Run(kFrame);
    EXPECT_EQ(game::RootManager::Current()->audioManager, nullptr);
}

TEST_F(AudioManagerTest, NamesWithoutAnEntryDoNothing) {
    AudioManager& m = Build({Sfx("Jump")}, {Track("MainGame", false, false)});
    std::vector<std::string> messages;
    // The sink refers to the local vector, so the old one has to be put back before the vector
    // goes out of scope.
    auto old = engine::Log::SetSink([&](std::string_view s) { messages.emplace_back(s); });
    // One letter too many: a lookup that accepted a matching beginning would play "Jump" here.
    m.PlaySfx("Jumpp", 1.0f, true, 0.5f);
    m.StopSfx("Nope");
    m.PlayMusic("Nope", 0.5f);
    m.StopMusic("Nope", 0.5f);
    engine::Log::SetSink(old);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(AudioEngine::playingCount(), 0);
    EXPECT_EQ(Peak(Run(0.2)), 0.0f);
}

TEST_F(AudioManagerTest, QuickRepeatsLayerUnlessTheEntryShouldNotSpam) {
    for (bool shouldNotSpam : {false, true}) {
        SfxClipsClass good = Sfx("Good");
        good.shouldNotSpam = shouldNotSpam;
        AudioManager& m = Build({good});
        m.PlaySfx("Good");
        m.PlaySfx("Good");
        // Both plays fall in the same frame, so two layered tones run in phase and their 0.5 peaks
        // add up to 1.0. With shouldNotSpam the second play adds no voice and the peak stays at
        // 0.5.
        EXPECT_EQ(AudioEngine::playingCount(), shouldNotSpam ? 1 : 2);
        EXPECT_NEAR(Peak(Run(0.1)), shouldNotSpam ? 0.5f : 1.0f, 0.02f) << shouldNotSpam;
        // The scene outlives this pass of the loop, so the manager is removed and a frame run
        // before the next Build adds another.
        scene.Destroy(&m.gameObject());
        Run(kFrame);
    }
}

TEST_F(AudioManagerTest, ThePitchArgumentIsHeardOnlyWithUsingPitch) {
    struct Case {
        bool usingPitch, randomizePitch;
        float pitch;
        double lowHz, highHz;
    };
    // Pitch multiplies the frequency, so 0.8 turns 440 Hz into 352 Hz. The random case keeps the
    // default range of 0.15, which allows 374 to 506 Hz before the 1 Hz of slack. The ignored
    // argument of 0.5 would give 220 Hz, far outside it.
    const Case cases[] = {
        {true, false, 0.8f, 352 - 1, 352 + 1},               // its own pitched channel
        {false, false, 0.8f, 440 - 1, 440 + 1},              // the shared channel stays at 1
        {true, true, 0.5f, 440 * 0.85 - 1, 440 * 1.15 + 1},  // random wins over the argument
    };
    for (const Case& c : cases) {
        SfxClipsClass button = Sfx("Button");
        button.usingPitch = c.usingPitch;
        button.randomizePitch = c.randomizePitch;
        AudioManager& m = Build({button});
        m.PlaySfx("Button", c.pitch, false, 0.5f);
        const double hz = ZeroCrossingHz(Run(0.25));
        EXPECT_GE(hz, c.lowHz) << c.usingPitch << c.randomizePitch;
        EXPECT_LE(hz, c.highHz) << c.usingPitch << c.randomizePitch;
        scene.Destroy(&m.gameObject());
        Run(kFrame);
    }
}

TEST_F(AudioManagerTest, RandomPitchSpreadsOverItsRange) {
    SfxClipsClass e = Sfx("Coin", 0.05);
    e.randomizePitch = true;
    e.randomizeRange = 0.2f;
    AudioManager& m = Build({e});
    // A fixed seed makes the 200 draws the same on each run, so the spread check below cannot fail
    // by chance.
    engine::Random::Seed(7);
    float low = 2.0f, high = 0.0f;
    // low and high start outside the allowed range on the far sides, so the first draw replaces
    // both.
    for (int i = 0; i < 200; ++i) {
        m.PlaySfx("Coin", 1.0f, false, 0.5f);
        low = std::min(low, m.sfxClips[0].mySource->pitch());
        high = std::max(high, m.sfxClips[0].mySource->pitch());
    }
    // A range of 0.2 around 1 is 0.4 wide. Asking for a spread above 0.3 rules out a pitch that
    // varies to one side only, which could reach 0.2 at most.
    EXPECT_GE(low, 0.8f);
    EXPECT_LE(high, 1.2f);
    EXPECT_GT(high - low, 0.3f);
}

TEST_F(AudioManagerTest, SfxFadeInRisesToTheEntryVolume) {
    SfxClipsClass e = Sfx("DrumRoll", 2.0);
    e.clipVolume = 0.6f;
    AudioManager& m = Build({e});
    m.PlaySfx("DrumRoll", 1.0f, true, 0.5f);
    const auto mix = Run(1.0);
    // A tenth of a second in mixed frames. The first tenth lies early in the 0.5 s fade and must
    // stay below a fifth of the final level; the window from 0.6 s to 1.0 s lies after it and must
    // hold 0.354 * 0.6, about 0.212.
    const size_t q = AudioEngine::kMixRate / 10;
    EXPECT_LT(Rms(testing_support::Frames(mix, 0, q)), 0.2 * kToneRms * 0.6);
    EXPECT_NEAR(Rms(testing_support::Frames(mix, 6 * q, 10 * q)), kToneRms * 0.6, 0.01);
}

TEST_F(AudioManagerTest, StopSfxFadesTheSharedChannelAndAPlayCancelsIt) {
    AudioManager& m = Build({Sfx("Jump", 3.0), Sfx("Death", 3.0)});
    m.PlaySfx("Jump");
    m.PlaySfx("Death");
    // The stop acts on the channel and not on one effect, so Death fades along with Jump. The
    // clips last 3 s and cannot have run out by themselves within the 0.3 s that follow.
    m.StopSfx("Jump");
    Run(0.3);
    EXPECT_FALSE(m.mainSfxSource()->isPlaying()) << "every shared effect stopped";

    m.PlaySfx("Jump");
    Run(0.1);
    m.StopSfx("Jump");
    Run(0.1);
    m.PlaySfx("Death");  // within the fade: the stop is cancelled with it
    const auto mix = Run(0.5);
    EXPECT_TRUE(m.mainSfxSource()->isPlaying());
    // One tone at full volume gives exactly kToneRms. Being louder takes both: Jump, saved from
    // its fade, and Death on top of it.
    EXPECT_GT(Rms(testing_support::Frames(mix, mix.size() / 4, mix.size() / 2)), kToneRms);
}

TEST_F(AudioManagerTest, PlayMusicDuringAFadeOutKeepsTheTrackPlaying) {
    AudioManager& m = Build({}, {Track("MainGame", false, false)});
    const MainSoundsClass& track = m.mainSounds[0];
    m.PlayMusic("MainGame", 0.25f);
    Run(0.5);
    m.StopMusic("MainGame", 1.0f);
    Run(0.5);
    // Half of a 1 s fade from volume 1 leaves 0.5. The tolerance of 0.05 is worth three frames of
    // that fade.
    EXPECT_NEAR(track.mySource->volume(), 0.5f, 0.05f);
    m.PlayMusic("MainGame", 0.25f);
    // Read before another frame runs. The track had already played for about 1 s, so carrying on
    // without a restart would show here.
    EXPECT_LT(track.mySource->time(), 0.01) << "restarted from the beginning";
    const auto mix = Run(1.5);  // well past where the old fade would have stopped it
    EXPECT_TRUE(Playing(track));
    // The new fade-in has to end at the entry's own volume, not at the half that the interrupted
    // fade-out had reached.
    EXPECT_FLOAT_EQ(track.mySource->volume(), track.clipVolume);
    EXPECT_NEAR(Rms(testing_support::Frames(mix, mix.size() / 4, mix.size() / 2)), kToneRms, 0.01);
}

TEST_F(AudioManagerTest, StopMusicFadesToSilenceThenStopsAndStaysSilent) {
    AudioManager& m = Build({}, {Track("MainGame", false, false, true)});
    const MainSoundsClass& track = m.mainSounds[0];
    m.StopMusic("MainGame", 1.0f);
    const auto mix = Run(1.2);
    const size_t tenth = AudioEngine::kMixRate / 10;
    // Between 0.4 s and 0.6 s the volume falls from 0.6 to 0.4, so the window averages about half
    // the full level.
    EXPECT_NEAR(Rms(testing_support::Frames(mix, 4 * tenth, 6 * tenth)), kToneRms * 0.5, 0.03);
    EXPECT_FALSE(Playing(track));
    EXPECT_EQ(track.mySource->volume(), 0.0f);
    EXPECT_EQ(Peak(testing_support::Frames(mix, 10 * tenth, 12 * tenth)), 0.0f);
}

TEST_F(AudioManagerTest, MusicFollowsTheMenuTheLevelAndItsEnd) {
    // One track of each kind: menu only, the level's, always on, and one that nothing ever starts.
    AudioManager& m =
        Build({}, {Track("Menu", false, true), Track("MainGame", false, false),
                   Track("Ambience", true, false, true), Track("Idle", false, false)});
    const MainSoundsClass &menu = m.mainSounds[0], &level = m.mainSounds[1],
                          &ambience = m.mainSounds[2], &idle = m.mainSounds[3];
    m.OnMainMenu();
    Run(1.0);
    EXPECT_TRUE(Playing(menu));
    EXPECT_FALSE(Playing(level));
    EXPECT_FLOAT_EQ(ambience.mySource->volume(), 1.0f);

    m.OnLevelStart();
    // Half a second is inside the menu's 0.65 s fade, and the 0.2 s that follow carry it past the
    // end. The level's end is bracketed the same way, with 1.9 s and then 2.1 s around its 2 s
    // fade.
    Run(0.5);
    EXPECT_TRUE(Playing(menu)) << "0.65 s fade";
    EXPECT_TRUE(Playing(level));
    Run(0.2);
    EXPECT_FALSE(Playing(menu));

    idle.mySource->SetVolume(0.7f);  // the menu faded it out though it never played
    m.OnLevelEnd();
    Run(1.9);
    EXPECT_TRUE(Playing(level)) << "2 s fade";
    Run(0.2);
    EXPECT_FALSE(Playing(level));
    EXPECT_TRUE(Playing(ambience)) << "always on";
    EXPECT_FLOAT_EQ(ambience.mySource->volume(), 1.0f);
    EXPECT_FLOAT_EQ(idle.mySource->volume(), 0.7f) << "not playing: left alone";

    m.OnMainMenu();  // the menu track starts again from its beginning
    Run(0.1);
    EXPECT_TRUE(Playing(menu));
    EXPECT_LT(menu.mySource->time(), 0.2);
}

TEST_F(AudioManagerTest, TheMenuSwapsTheLevelMusicForItsOwnTrackOverTheirFades) {
    AudioManager& m = Build({}, {Track("Menu", false, true), Track("MainGame", false, false, true),
                                 Track("Ambience", true, false, true)});
    const MainSoundsClass &menu = m.mainSounds[0], &level = m.mainSounds[1],
                          &ambience = m.mainSounds[2];
    m.OnMainMenu();
    // 20 frames are 0.333 s, or 0.51 of the fade, so the rising and the falling track meet near
    // 0.5. The 0.4 s after that bring the total to 0.73 s, past the end of both.
    Run(20 * kFrame);  // about half of the 0.65 s fades
    EXPECT_NEAR(menu.mySource->volume(), 0.5f, 0.05f);
    EXPECT_NEAR(level.mySource->volume(), 0.5f, 0.05f);
    Run(0.4);
    EXPECT_TRUE(Playing(menu));
    EXPECT_FALSE(Playing(level)) << "a track that is not always on stops on the menu";
    EXPECT_TRUE(Playing(ambience));
    EXPECT_FLOAT_EQ(ambience.mySource->volume(), 1.0f);

    m.OnLevelStart();
    Run(6 * kFrame);  // 0.1 s of the 0.25 s fade-in
    // 0.1 s of 0.25 s is 0.4. One frame moves the volume by about 0.067, so the tolerance allows
    // for being one frame off.
    EXPECT_NEAR(level.mySource->volume(), 0.4f, 0.07f);
}

// A table naming a clip that is not there still loads: one line names the path, and the
// entry plays nothing while the others play on.
TEST_F(AudioManagerTest, AMissingClipIsReportedOnceAndPlaysNothing) {
    std::vector<std::string> messages;
    auto old = engine::Log::SetSink([&](std::string_view s) { messages.emplace_back(s); });
    ASSERT_NO_THROW(engine::SceneLoader::LoadText(scene, R"({"roots": [{
        "name": "AudioManager",
        "components": [{"type": "AudioManager",
            "sfxClips": [{"clipName": "Jump", "audioClip": "Audio/Sfx/Gone", "shouldNotSpam": true},
                         {"clipName": "Good", "audioClip": "Audio/Sfx/Good"}],
            "mainSounds": [{"clipName": "MainGame", "soundClip": "Audio/Music/Gone",
                            "autoPlay": false}]}]}]})",
                                                  "Tables.json"));
    engine::Log::SetSink(old);
    ASSERT_EQ(messages.size(), 2u);
    // Sorted so that the test does not depend on which table is loaded first: "Audio/Music" comes
    // before "Audio/Sfx".
    std::sort(messages.begin(), messages.end());
    EXPECT_EQ(messages[0],
              "Audio/Music/Gone...no file found - please check the configuration (missing sound "
              "clip \"Audio/Music/Gone\"); the sound plays nothing");
    // rfind with position 0 can match only at the start, which makes this a prefix check.
    EXPECT_EQ(messages[1].rfind("Audio/Sfx/Gone...no file found", 0), 0u) << messages[1];
    ASSERT_TRUE(game::RootManager::Current()->audioManager);
    AudioManager& m = *game::RootManager::Current()->audioManager;
    EXPECT_EQ(m.sfxClips[0].audioClip.path(), "Audio/Sfx/Gone") << "the path is kept";
    // This test does not go through Build, so it clears the earlier capture itself before it
    // listens for silence.
    AudioEngine::TakeCaptured();

    m.PlaySfx("Jump");
    m.OnLevelStart();
    EXPECT_EQ(AudioEngine::playingCount(), 0);
    EXPECT_EQ(Peak(Run(0.2)), 0.0f);
    m.PlaySfx("Good");
    EXPECT_GT(Peak(Run(0.1)), 0.0f) << "the shared channel still plays the others";
}

// The scene writes only what differs from a new entry, so the defaults are part of its tables.
TEST_F(AudioManagerTest, EntriesTheSceneLeavesBlankTakeTheDefaults) {
    engine::SceneLoader::LoadText(scene, R"({"roots": [{
        "name": "AudioManager",
        "components": [{"type": "AudioManager", "sfxClips": [{}], "mainSounds": [{}]}]}]})",
                                  "Blank.json");
    ASSERT_NE(game::RootManager::Current()->audioManager, nullptr);
    const AudioManager& m = *game::RootManager::Current()->audioManager;
    ASSERT_EQ(m.sfxClips.size(), 1u);
    const SfxClipsClass& sfx = m.sfxClips[0];
    EXPECT_EQ(sfx.clipName, "SFX Name");
    EXPECT_EQ(sfx.clipVolume, 1.0f);
    EXPECT_FALSE(sfx.randomizePitch);
    EXPECT_FALSE(sfx.usingPitch);
    EXPECT_EQ(sfx.randomizeRange, 0.15f);
    EXPECT_FALSE(sfx.shouldNotSpam);
    // Without either pitch flag a blank entry lands on the shared channel.
    EXPECT_EQ(sfx.mySource.get(), m.mainSfxSource());
    ASSERT_EQ(m.mainSounds.size(), 1u);
    const MainSoundsClass& music = m.mainSounds[0];
    EXPECT_EQ(music.clipName, "Music Name");
    EXPECT_EQ(music.clipVolume, 1.0f);
    EXPECT_TRUE(music.autoPlay);
    EXPECT_TRUE(music.loop);
    // Since a new entry is always on, a scene has to write alwaysOn as false for a track that the
    // menu or the level's end should fade out.
    EXPECT_TRUE(music.alwaysOn);
    EXPECT_FALSE(music.mainMenuOnly);
    EXPECT_TRUE(music.mySource->loop());
}

TEST_F(AudioManagerTest, LevelStartWithoutMainGameOnlyStopsTheMenuTracks) {
    AudioManager& m =
        Build({}, {Track("Menu", false, true, true), Track("Other", false, false, true)});
    // No track is called MainGame, so there is nothing to start. "Other" is neither always on nor
    // for the menu, and must still play on at full volume once the menu track's fade is over.
    m.OnLevelStart();
    Run(1.0);
    EXPECT_FALSE(Playing(m.mainSounds[0]));
    EXPECT_TRUE(Playing(m.mainSounds[1]));
    EXPECT_FLOAT_EQ(m.mainSounds[1].mySource->volume(), 1.0f);
}

}  // namespace
#endif
