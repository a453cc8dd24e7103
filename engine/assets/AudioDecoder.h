#pragma once

#include <stdexcept>
#include <string_view>

#include "engine/assets/AudioClip.h"

namespace engine {

class AudioDecoder {
  public:
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    // PCM WAV (8, 16, 24 or 32-bit integers, or 32-bit floats, up to 8 channels).
    static AudioClip DecodeWav(std::string_view bytes);
    // Ogg Vorbis.
    static AudioClip DecodeOgg(std::string_view bytes);
    // Ogg Vorbis with only its headers and length read; the samples are decoded from the
    // kept bytes when first asked for (AudioClip::Samples). Throws Error when the headers
    // cannot be read or the stream holds no samples.
    static void OpenOgg(std::string bytes, AudioClip& clip);
};

}  // namespace engine
