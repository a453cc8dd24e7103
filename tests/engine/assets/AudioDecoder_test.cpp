/*
 * Builds small WAV files in memory and checks that the decoder turns each sample format into
 * floats, and that it throws its Error for broken or unsupported input. Wav assembles the chunks,
 * so a test can set one header field wrong and keep the rest consistent. Ogg input is tested for
 * refusal alone.
 */
#include "engine/assets/AudioDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using engine::AudioDecoder;

// A WAV file from its format fields and data bytes.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                const std::string& data, uint16_t blockAlign = 0) {
    // WAV numbers are little-endian whatever the host: 8000 is 0x1F40 and gives the bytes 40 1F 00
    // 00.
    auto u16 = [](uint16_t v) { return std::string{char(v & 0xff), char(v >> 8)}; };
    auto u32 = [&](uint32_t v) { return u16(uint16_t(v)) + u16(uint16_t(v >> 16)); };
    // Zero means work it out: 2 channels of 16 bits give 4. Cases with an odd or false block size
    // pass their own value.
    if (!blockAlign) blockAlign = uint16_t(channels * bits / 8);
    std::string fmt = u16(format) + u16(channels) + u32(rate) + u32(rate * blockAlign) +
                      u16(blockAlign) + u16(bits);
    std::string body = "WAVE" + std::string("fmt ") + u32(uint32_t(fmt.size())) + fmt + "data" +
                       u32(uint32_t(data.size())) + data;
    return "RIFF" + u32(uint32_t(body.size())) + body;
}

TEST(AudioDecoderTest, DecodesEachSampleFormatToFloats) {
    // 8-bit samples are unsigned around 128, so 0xC0 gives (192 - 128) / 128 = 0.5; the wider
    // integer ones are signed. The explicit string lengths keep the zero bytes, which would
    // otherwise end the string early.
    struct Case {
        const char* what;
        std::string file;
        int channels;
        std::vector<float> samples;
    } cases[] = {
        {"8-bit", Wav(1, 1, 8000, 8, std::string("\x80\x00\xc0", 3)), 1, {0.0f, -1.0f, 0.5f}},
        {"16-bit stereo",
         Wav(1, 2, 8000, 16, std::string("\x00\x80\xff\x7f", 4)),
         2,
         {-1.0f, 32767 / 32768.0f}},
        {"24-bit", Wav(1, 1, 8000, 24, std::string("\x00\x00\x40", 3)), 1, {0.5f}},
        {"32-bit float", Wav(3, 1, 8000, 32, std::string("\x00\x00\x00\x3f", 4)), 1, {0.5f}},
        // A trailing partial frame is dropped rather than read past the end.
        {"partial frame",
         Wav(1, 2, 8000, 16, std::string("\x00\x40\x00\x40\x00", 5)),
         2,
         {0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = AudioDecoder::DecodeWav(c.file);
        EXPECT_EQ(clip.channels, c.channels);
        EXPECT_EQ(clip.sampleRate, 8000);
        EXPECT_EQ(clip.samples, c.samples);
    }
}

TEST(AudioDecoderTest, RejectsBrokenOrUnsupportedFiles) {
    // The format fields fill bytes 20 to 35 and the data chunk starts at 36, so a cut at 30 falls
    // inside the format chunk and one at 36 loses the data chunk whole.
    std::string good = Wav(1, 1, 8000, 16, std::string(4, '\0'));
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not RIFF", "RIFX" + good.substr(4)},
        {"cut inside the format chunk", good.substr(0, 30)},
        {"no data chunk", good.substr(0, 36)},
        {"compressed", Wav(2, 1, 8000, 4, "ab")},
        {"12-bit", Wav(1, 1, 8000, 12, "ab", 2)},
        {"no channels", Wav(1, 0, 8000, 16, "ab", 2)},
        {"zero rate", Wav(1, 1, 0, 16, "ab")},
        {"block size lies", Wav(1, 2, 8000, 16, "abcd", 2)},
    };
    for (const auto& [what, file] : cases) {
        SCOPED_TRACE(what);
        EXPECT_THROW(AudioDecoder::DecodeWav(file), AudioDecoder::Error);
    }
    EXPECT_THROW(AudioDecoder::DecodeOgg("OggS but not really"), AudioDecoder::Error);
    EXPECT_THROW(AudioDecoder::DecodeOgg(""), AudioDecoder::Error);
}

}  // namespace
