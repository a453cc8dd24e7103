#include "engine/assets/ImageDecoder.h"

#include <climits>
#include <memory>
#include <string>
// Debian builds stb into libstb; the header alone declares it.
#include <stb/stb_image.h>

namespace engine {

Sprite ImageDecoder::DecodePng(std::string_view bytes) {
    // stb_image reads many formats; sprites are PNG only, so check the signature first.
    static constexpr std::string_view signature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.substr(0, signature.size()) != signature) throw Error("not a PNG picture");
    if (bytes.size() > INT_MAX) throw Error("PNG file too large");
    int w = 0, h = 0, channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    if (!stbi_info_from_memory(data, size, &w, &h, &channels))
        throw Error(std::string("PNG cannot be decoded: ") + stbi_failure_reason());
    if (static_cast<long long>(w) * h > kMaxPixels)
        throw Error("PNG decodes to " + std::to_string(w) + " x " + std::to_string(h) +
                    " pixels, more than " + std::to_string(kMaxPixels) + " in all");
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data, size, &w, &h, &channels, 4), stbi_image_free);
    if (!pixels) throw Error(std::string("PNG cannot be decoded: ") + stbi_failure_reason());
    Sprite s;
    s.width = w;
    s.height = h;
    s.pixels.assign(pixels.get(), pixels.get() + size_t(w) * size_t(h) * 4);
    return s;
}

}  // namespace engine
