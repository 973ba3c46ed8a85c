/*
 * Reduces UTF-16 or 8-bit text to code points, which appendUtf8 encodes in one to four bytes each.
 */
#include "platform/portable/utf8_path.h"

#include <cstring>

namespace kesp::platform {
namespace {

// The lead byte takes the top bits, each following byte six more: 0xE9 gives 0xC3 0xA9.
void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string utf8Path(const uint16_t* path) {
    std::string out;
    for (const uint16_t* p = path; *p; ++p) {
        uint32_t c = *p;
        // Reading p[1] stays in bounds: *p is not the terminator, so p[1] is at worst the
        // terminator, which fails the test.
        if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
            // For example 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        } else if (c >= 0xD800 && c < 0xE000) {
            continue;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string utf8Path(const char* path) { return utf8Text(path, std::strlen(path)); }

std::string utf8Text(const char* bytes, size_t length) {
    std::string out;
    // The length decides the end, so zero bytes are encoded too.
    for (size_t i = 0; i < length; ++i) appendUtf8(out, static_cast<uint8_t>(bytes[i]));
    return out;
}

}  // namespace kesp::platform
