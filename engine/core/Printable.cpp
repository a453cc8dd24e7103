#include "engine/core/Printable.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace engine {
namespace {

// The length of the well-formed UTF-8 sequence at text[i] and its code point; 0 when the
// bytes there are not one (overlong forms and surrogates included).
size_t Utf8Sequence(std::string_view text, size_t i, uint32_t& codePoint) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length;
    uint32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF) return 0;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
    return length;
}

// Code points a terminal would act on or hide rather than show.
bool IsInvisible(uint32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

void AppendEscaped(std::string& out, unsigned char byte) {
    char code[5];
    std::snprintf(code, sizeof code, "\\x%02x", byte);
    out += code;
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\\') {
            out += "\\\\";
            ++i;
            continue;
        }
        if (byte >= 0x20 && byte < 0x7F) {
            out += static_cast<char>(byte);
            ++i;
            continue;
        }
        uint32_t codePoint = 0;
        const size_t length = byte >= 0x80 ? Utf8Sequence(text, i, codePoint) : 0;
        if (length && !IsInvisible(codePoint)) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        // The whole sequence of an invisible mark, else the one byte.
        for (const size_t end = i + std::max<size_t>(length, 1); i < end; ++i)
            AppendEscaped(out, static_cast<unsigned char>(text[i]));
    }
    return out;
}

}  // namespace engine
