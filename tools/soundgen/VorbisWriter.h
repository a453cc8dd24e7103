#pragma once

#include <string>

#include "Dsp.h"

namespace soundgen {

// Mono Ogg Vorbis at `quality` (libvorbis's VBR scale, -0.1..1). The stream's serial number
// comes from the file's name, so the same sound always writes the same bytes. Returns false
// when the encoder refuses or the file cannot be written.
bool WriteVorbis(const std::string& path, const Buffer& b, float quality);

}  // namespace soundgen
