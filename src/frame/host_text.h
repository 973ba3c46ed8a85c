#pragma once
// Converts the host's UTF-16 text parameters to 8-bit text: each character U+0000 to U+00FF
// becomes the byte of the same value; conversion stops at the terminator or at the first
// character above U+00FF. The buffer is cleared first, so the result is always terminated;
// text longer than 255 bytes is cut there.
#include <cstddef>
#include <cstdint>

namespace kesp {

constexpr size_t kHostTextSize = 256;

struct HostText {
    char text[kHostTextSize];
};

void convertHostText(const uint16_t* utf16, HostText& out);

}  // namespace kesp
