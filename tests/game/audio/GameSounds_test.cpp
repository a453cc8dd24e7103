#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/AudioDecoder.h"
#include "engine/assets/Resources.h"

// The committed sounds, as the game loads them: the right format, clean ends, levels that
// sit together, and music that loops without a seam.
namespace {

const char* const kEffects[] = {"Button",   "Jump",    "Good",         "Death",
                                "LeftF",    "RightF",  "LevelFail",    "LevelSuccess",
                                "DrumRoll", "GoingUp", "FillComplete", "Bip",
                                "GreenWin", "Error",   "ShopBought"};
const char* const kMusic[] = {"MainGame", "MainMenu"};

// Full scale, 1.0, is 0 dB and 0.5 is about -6 dB. The floor of 1e-9 keeps the logarithm away from
// zero, so pure silence reads as -180 dB.
double Db(double amplitude) {
    return 20.0 * std::log10(std::max(amplitude, 1e-9));
}

double PeakOf(const std::vector<float>& s, size_t from, size_t to) {
    double p = 0.0;
    for (size_t i = from; i < std::min(to, s.size()); ++i)
        p = std::max(p, double(std::fabs(s[i])));
    return p;
}

// The end is cut to the clip's length first, and an empty range gives 0 without dividing by zero.
double RmsOf(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0.0;
    to = std::min(to, s.size());
    for (size_t i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / (to - from)) : 0.0;
}

// The RMS of the loudest 50 ms: roughly how loud a short sound strikes the ear.
double LoudestWindow(const std::vector<float>& s, int rate) {
    // At 48000 Hz this is 2400 samples, or the whole clip if it is shorter. Windows advance by a
    // quarter, 600 samples, so a loud moment is not split between two of them; the step must not
    // reach 0, which takes a clip of at least four samples.
    const size_t w = std::min(s.size(), size_t(rate / 20));
    double best = 0.0;
    for (size_t i = 0; i + w <= s.size(); i += w / 4)
        best = std::max(best, RmsOf(s, i, i + w));
    return best;
}

std::shared_ptr<const engine::AudioClip> Load(const std::string& path) {
    engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    return engine::Resources::LoadAudioClip(path);
}

TEST(GameSoundsTest, EffectsAreShortCleanAndEvenlyLoud) {
    for (const char* name : kEffects) {
        SCOPED_TRACE(name);
        auto clip = Load(std::string("Audio/Sfx/") + name);
        ASSERT_TRUE(clip);
        ASSERT_EQ(clip->channels, 1);
        ASSERT_EQ(clip->sampleRate, 48000);
        const auto& s = clip->Samples();
        const size_t ms = 48;
        EXPECT_GE(clip->length(), 0.05);
        EXPECT_LE(clip->length(), 2.5);
        const double peak = Db(PeakOf(s, 0, s.size()));
        EXPECT_LE(peak, -1.0) << "no clipping, room to layer";
        EXPECT_GE(peak, -12.0);
        const double loudest = Db(LoudestWindow(s, clip->sampleRate));
        EXPECT_GE(loudest, -26.0);
        EXPECT_LE(loudest, -10.0);
        EXPECT_LT(std::fabs(s.front()), 1e-3) << "starts from silence";
        EXPECT_LT(Db(PeakOf(s, 0, ms / 4)), peak - 12.0) << "rises, no click";
        EXPECT_LT(Db(PeakOf(s, s.size() - 5 * ms, s.size())), -60.0) << "ends in silence";
    }
}

TEST(GameSoundsTest, MusicLoopsSeamlesslyUnderTheEffects) {
    for (const char* name : kMusic) {
        SCOPED_TRACE(name);
        auto clip = Load(std::string("Audio/Music/") + name);
        ASSERT_TRUE(clip);
        ASSERT_EQ(clip->channels, 1);
        const auto& s = clip->Samples();
        const size_t n = s.size(), w = size_t(clip->sampleRate) / 20;
        EXPECT_GE(clip->length(), 8.0);
        EXPECT_LE(clip->length(), 16.0);
        EXPECT_LE(Db(PeakOf(s, 0, n)), -1.0);
        const double rms = Db(RmsOf(s, 0, n));
        EXPECT_GE(rms, -30.0);
        EXPECT_LE(rms, -16.0);
        // Neither end is faded: the loop runs through.
        EXPECT_GT(Db(RmsOf(s, 0, w)), rms - 20.0);
        EXPECT_GT(Db(RmsOf(s, n - w, n)), rms - 20.0);
        // The step from the last sample to the first is no bigger than the music's own
        // steps: a cut waveform would jump.
        std::vector<float> steps(n - 1);
        for (size_t i = 0; i + 1 < n; ++i)
            steps[i] = std::fabs(s[i + 1] - s[i]);
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        EXPECT_LE(std::fabs(s.front() - s.back()), steps[steps.size() * 999 / 1000]);
    }
}

// Loading reads a sound's length without decoding it (a headless run never decodes one),
// and that length is the decoded one's to the sample, so the run times its sounds alike.
TEST(GameSoundsTest, EachSoundLoadsUndecodedWithItsDecodedLength) {
    std::vector<std::string> paths;
    for (const char* name : kEffects)
        paths.push_back(std::string("Audio/Sfx/") + name);
    for (const char* name : kMusic)
        paths.push_back(std::string("Audio/Music/") + name);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        std::ifstream in(engine::Resources::DefaultRoot() / (path + ".ogg"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        engine::AudioClip clip;
        engine::AudioDecoder::OpenOgg(bytes, clip);
        ASSERT_FALSE(clip.decoded());
        const size_t frames = clip.frames();
        EXPECT_EQ(frames, engine::AudioDecoder::DecodeOgg(bytes).frames());
        EXPECT_EQ(clip.Samples().size(), frames * size_t(clip.channels));
        EXPECT_TRUE(clip.decoded());
        EXPECT_EQ(clip.frames(), frames);
    }
}

}  // namespace
