/*
 * Copies UTF-16 units into a cleared buffer; index 254 is the last written, so byte 255 stays
 * zero.
 */
#include "frame/host_text.h"

#include <cstring>

namespace kesp {

void convertHostText(const uint16_t* utf16, HostText& out) {
    std::memset(out.text, 0, sizeof out.text);
    if (!utf16) return;
    for (size_t i = 0; i + 1 < kHostTextSize; ++i) {
        const uint16_t c = utf16[i];
        if (c == 0 || c > 0xFF) break;
        out.text[i] = static_cast<char>(c);
    }
}

}  // namespace kesp
