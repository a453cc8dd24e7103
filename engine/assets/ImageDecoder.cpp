#include "engine/assets/ImageDecoder.h"

#include <climits>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
// Debian builds stb into libstb; the header alone declares it.
#include <stb/stb_image.h>

namespace engine {

namespace {

bool IsPng(std::string_view bytes) {
    return bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
}
bool IsJpeg(std::string_view bytes) {
    return bytes.substr(0, 3) == std::string_view("\xFF\xD8\xFF", 3);
}

// The picture's size from its header, refusing what stb cannot read or what is too large.
// Errors name the problem alone ("decodes to ..."); callers say which picture it is.
glm::ivec2 BoundedSize(std::string_view bytes) {
    if (bytes.size() > INT_MAX) throw ImageDecoder::Error("file too large");
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                               static_cast<int>(bytes.size()), &w, &h, &channels))
        throw ImageDecoder::Error(std::string("cannot be decoded: ") + stbi_failure_reason());
    if (static_cast<long long>(w) * h > ImageDecoder::kMaxPixels)
        throw ImageDecoder::Error("decodes to " + std::to_string(w) + " x " + std::to_string(h) +
                                  " pixels, more than " + std::to_string(ImageDecoder::kMaxPixels) +
                                  " in all");
    return {w, h};
}

Sprite Decode(std::string_view bytes) {
    BoundedSize(bytes);
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                              static_cast<int>(bytes.size()), &w, &h, &channels, 4),
        stbi_image_free);
    if (!pixels)
        throw ImageDecoder::Error(std::string("cannot be decoded: ") + stbi_failure_reason());
    Sprite s;
    s.width = w;
    s.height = h;
    s.pixels.assign(pixels.get(), pixels.get() + size_t(w) * size_t(h) * 4);
    return s;
}

// Sprites are PNG only (stb_image reads many formats), and their messages say so.
template <typename F>
auto AsPng(std::string_view bytes, F&& f) {
    if (!IsPng(bytes)) throw ImageDecoder::Error("not a PNG picture");
    try {
        return f(bytes);
    } catch (const ImageDecoder::Error& e) {
        throw ImageDecoder::Error(std::string("PNG ") + e.what());
    }
}

}  // namespace

void ImageDecoder::OpenPng(std::string bytes, Sprite& sprite) {
    const glm::ivec2 size = AsPng(bytes, BoundedSize);
    sprite.width = size.x;
    sprite.height = size.y;
    auto kept = std::make_shared<const std::string>(std::move(bytes));
    sprite.DecodeLater([kept] { return DecodePng(*kept).pixels; });
}

Sprite ImageDecoder::DecodePng(std::string_view bytes) {
    return AsPng(bytes, Decode);
}

Sprite ImageDecoder::DecodePicture(std::string_view bytes) {
    if (!IsPng(bytes) && !IsJpeg(bytes)) throw Error("is neither PNG nor JPEG");
    return Decode(bytes);
}

}  // namespace engine
