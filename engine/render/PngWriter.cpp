/*
 * Encodes the picture in memory before opening the file, so a failed encoding leaves an existing
 * file untouched.
 */
#include "engine/render/PngWriter.h"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine {

bool PngWriter::Write(const std::string& file, int width, int height,
                      const std::vector<uint8_t>& rgba, std::string& error) {
    // Widened before multiplying, so large sizes do not overflow int; 2 x 3 pixels need 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        error = "the picture's pixels do not match its size";
        return false;
    }
    std::string bytes;
    // The encoder may deliver its output in several pieces, so each is appended.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(append, &bytes, width, height, 4, rgba.data(), width * 4)) {
        error = "the picture could not be encoded";
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes the buffer, so the check below also catches a late write failure.
    out.close();
    if (!out) {
        error = "cannot write " + file + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace engine
