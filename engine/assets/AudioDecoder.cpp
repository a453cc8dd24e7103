/*
 * Turns WAV and Ogg Vorbis bytes held in memory into interleaved float clips. WAV is parsed here
 * by hand: the chunk walk gathers the format and the data range, the checks after it make the
 * sizes consistent, and only then are the values converted. Ogg goes through stb_vorbis, either at
 * once or in two steps, where OpenOgg reads format and length and leaves DecodeOgg to run later
 * from AudioClip::Samples. Bad input ends in an Error, which Samples catches when the decode was
 * put off.
 */
#include "engine/assets/AudioDecoder.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
// Debian builds stb into libstb; without this the header carries the whole decoder.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {
namespace {

// Reads little-endian; the caller must ensure that four bytes exist from at, since string_view
// indexing is unchecked. Going through uint8_t first keeps a byte such as 0xFF from sign-extending
// over the others.
uint32_t U32(std::string_view b, size_t at) {
    auto u = [&](size_t i) { return uint32_t(uint8_t(b[at + i])); };
    return u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
}
uint16_t U16(std::string_view b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

float Sample(const char* p, int bits, bool isFloat) {
    const auto* u = reinterpret_cast<const uint8_t*>(p);
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        return f;
    }
    switch (bits) {
        case 8:
            return (int(u[0]) - 128) / 128.0f;
        case 16:
            return int16_t(u[0] | u[1] << 8) / 32768.0f;
        case 24:
            // The three bytes fill the top of the word so that their sign bit becomes the word's:
            // 00 00 80 gives 0x80000000, which is -1.0.
            return int32_t(uint32_t(u[0]) << 8 | uint32_t(u[1]) << 16 | uint32_t(u[2]) << 24) /
                   2147483648.0f;
        default:
            return int32_t(uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 |
                           uint32_t(u[3]) << 24) /
                   2147483648.0f;
    }
}

}  // namespace

AudioClip AudioDecoder::DecodeWav(std::string_view b) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
        throw Error("not a WAV file");
    int format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    std::string_view data;
    bool haveData = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string_view id = b.substr(at, 4);
        uint64_t size = U32(b, at + 4);
        size_t body = at + 8;
        if (size > b.size() - body) {
            if (id != "data") throw Error("WAV chunk \"" + std::string(id) + "\" is cut short");
            size = b.size() - body;  // writers that stream often leave the size unset
        }
        if (id == "fmt ") {
            if (size < 16) throw Error("WAV format chunk too short");
            format = U16(b, body);
            channels = U16(b, body + 2);
            rate = U32(b, body + 4);
            blockAlign = U16(b, body + 12);
            bits = U16(b, body + 14);
            // This tag defers to a second one at offset 24, read only when the chunk reaches 26
            // bytes.
            if (format == 0xFFFE && size >= 26) format = U16(b, body + 24);
        } else if (id == "data") {
            data = b.substr(body, size);
            haveData = true;
        }
        // Chunks are padded to even length: a 5-byte body is followed by one unused byte.
        at = body + size + (size & 1);
    }
    if (!format) throw Error("WAV file has no format chunk");
    if (!haveData) throw Error("WAV file has no data chunk");
    bool isFloat = format == 3;
    if (format != 1 && !(isFloat && bits == 32))
        throw Error("WAV encoding " + std::to_string(format) + " with " + std::to_string(bits) +
                    " bits is not supported (PCM or 32-bit float only)");
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw Error("WAV sample size " + std::to_string(bits) + " is not supported");
    if (channels < 1 || channels > 8) throw Error("WAV channel count out of range");
    if (rate < 1 || rate > 384000) throw Error("WAV sample rate out of range");
    // Also proves blockAlign nonzero for the division below: 16-bit stereo must give 2 * 16 / 8 =
    // 4.
    if (blockAlign != channels * bits / 8) throw Error("WAV block size does not match");
    AudioClip clip;
    clip.channels = channels;
    clip.sampleRate = int(rate);
    // Whole frames only: 10 bytes of 16-bit stereo hold 2 frames, so 4 values, and the last 2
    // bytes are dropped.
    size_t values = data.size() / blockAlign * channels;
    clip.samples.resize(values);
    for (size_t i = 0; i < values; ++i)
        clip.samples[i] = Sample(data.data() + i * (bits / 8), bits, isFloat);
    return clip;
}

AudioClip AudioDecoder::DecodeOgg(std::string_view b) {
    if (b.size() > INT_MAX) throw Error("OGG file too large");
    int channels = 0, rate = 0;
    short* out = nullptr;
    int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(b.data()),
                                          int(b.size()), &channels, &rate, &out);
    // Takes ownership before the checks, so a throw still frees the buffer stb allocated with
    // malloc.
    std::unique_ptr<short, void (*)(void*)> owned(out, std::free);
    if (frames < 0 || !out) throw Error("OGG Vorbis stream cannot be decoded");
    if (channels < 1 || channels > 8 || rate < 1) throw Error("OGG stream format out of range");
    AudioClip clip;
    clip.channels = channels;
    clip.sampleRate = rate;
    clip.samples.resize(size_t(frames) * channels);
    for (size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = out[i] / 32768.0f;
    return clip;
}

void AudioDecoder::OpenOgg(std::string bytes, AudioClip& clip) {
    if (bytes.size() > INT_MAX) throw Error("OGG file too large");
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                           int(bytes.size()), &error, nullptr);
    if (!v) throw Error("OGG Vorbis stream cannot be decoded");
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    const unsigned frames = stb_vorbis_stream_length_in_samples(v);
    // The info was copied out, so the decoder can close before the checks throw.
    stb_vorbis_close(v);
    if (info.channels < 1 || info.channels > 8 || info.sample_rate < 1)
        throw Error("OGG stream format out of range");
    if (frames == 0) throw Error("OGG Vorbis stream holds no samples");
    clip.channels = info.channels;
    clip.sampleRate = int(info.sample_rate);
    // Moved only once the decoder, which read bytes in place, is closed. Shared ownership lets
    // copies of the stored function use one buffer.
    auto kept = std::make_shared<const std::string>(std::move(bytes));
    clip.DecodeLater(frames, [kept] { return DecodeOgg(*kept).samples; });
}

}  // namespace engine
