#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/wait.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/assets/AudioDecoder.h"
#include "support/GeneratedFiles.h"

#if RAILLEAP_NATIVE_TESTS  // starts the generator as a program
// The committed sounds against the generator, and what the encoding costs in quality.
namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioDecoder;

const fs::path kAudio = fs::path(RAILLEAP_SOURCE_DIR) / "resources" / "Audio";

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::map<std::string, std::string> Sounds(const fs::path& root, const std::string& ext) {
    return testing_support::FilesUnder(root, ext, true);
}

class GeneratedSounds : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        out_ = new fs::path(fs::temp_directory_path() / ("soundgen-" + std::to_string(::getpid())));
        fs::remove_all(*out_);
        const std::string cmd =
            std::string(RAILLEAP_SOUNDGEN) + " --pcm " + out_->string() + " >/dev/null";
        const int raw = std::system(cmd.c_str());
        ran_ = WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
    }
    static void TearDownTestSuite() {
        fs::remove_all(*out_);
        delete out_;
    }
    void SetUp() override { ASSERT_TRUE(ran_) << "soundgen failed"; }
    static fs::path* out_;
    static bool ran_;
};
fs::path* GeneratedSounds::out_ = nullptr;
bool GeneratedSounds::ran_ = false;

TEST_F(GeneratedSounds, CommittedSoundsAreWhatTheGeneratorWritesNow) {
    testing_support::ExpectCommittedAsWritten(Sounds(*out_, ".ogg"), Sounds(kAudio, ".ogg"),
                                              "soundgen resources/Audio");
    // The uncompressed copies are the generator's alone; the game ships the encoded ones.
    EXPECT_TRUE(Sounds(kAudio, ".wav").empty());
}

// Each encoded sound decodes to the generator's exact length and rate and is heard as the
// same sound: the waveform stays close, and no stretch of 20 ms within 30 dB of the sound's
// loudest comes out louder or softer by a decibel (the coder may swap noise for like noise,
// which moves the waveform but not what the ear gets).
TEST_F(GeneratedSounds, EncodedSoundsKeepTheirLengthAndLoudnessOverTime) {
    const auto encoded = Sounds(*out_, ".ogg");
    ASSERT_FALSE(encoded.empty());
    for (const auto& [name, bytes] : encoded) {
        SCOPED_TRACE(name);
        const AudioClip ogg = AudioDecoder::DecodeOgg(bytes);
        const AudioClip wav =
            AudioDecoder::DecodeWav(Bytes(*out_ / fs::path(name).replace_extension(".wav")));
        ASSERT_EQ(ogg.channels, 1);
        EXPECT_EQ(ogg.sampleRate, wav.sampleRate);
        ASSERT_EQ(ogg.frames(), wav.frames());
        double signal = 0, noise = 0;
        std::vector<std::pair<double, double>> windows;  // energy of the source, of the coded
        const size_t window = size_t(wav.sampleRate / 50);
        for (size_t i = 0; i < wav.frames(); ++i) {
            const double s = wav.samples[i], c = ogg.samples[i];
            signal += s * s;
            noise += (c - s) * (c - s);
            if (i % window == 0) windows.emplace_back(0.0, 0.0);
            windows.back().first += s * s;
            windows.back().second += c * c;
        }
        EXPECT_GT(10 * std::log10(signal / noise), 10.0);
        double loudest = 0;
        for (const auto& w : windows)
            loudest = std::max(loudest, w.first);
        double worst = 0;
        for (const auto& [source, coded] : windows)
            if (source > loudest * 1e-3)
                worst = std::max(worst, std::fabs(10 * std::log10(coded / source)));
        EXPECT_LT(worst, 1.0);
    }
}

}  // namespace
#endif
