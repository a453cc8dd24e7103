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
};

}  // namespace engine
