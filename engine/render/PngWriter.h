#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PngWriter {
  public:
    // Writes 8-bit RGBA pixels, top row first, as a PNG file. False with a reason when the
    // pixels do not fit the size or the file cannot be written.
    static bool Write(const std::string& file, int width, int height,
                      const std::vector<uint8_t>& rgba, std::string& error);
};

}  // namespace engine
