/*
 * Converts between 8-bit text and UTF-8, putting '?' for what a byte cannot hold and carrying on
 * to the end.
 */
#include "text_codec.h"

#include "platform/portable/utf8_path.h"

namespace kesp::tool {

std::string utf8FromBytes(const std::string& bytes) { return platform::utf8Text(bytes.data(), bytes.size()); }

bool bytesFromUtf8(const std::string& utf8, std::string& bytes) {
    bytes.clear();
    bool exact = true;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // Only one byte is skipped here, so reading resumes at the very next one.
        if (length == 0 || i + length > utf8.size()) {
            bytes += '?';
            exact = false;
            ++i;
            continue;
        }
        // The mask drops the length bits: C3 A9 gives 3, then 3 * 64 + 41 = 233, the byte E9.
        uint32_t code = length == 1 ? c : c & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        if (code > 0xFF) {
            bytes += '?';
            exact = false;
        } else {
            bytes += static_cast<char>(code);
        }
        i += length;
    }
    return exact;
}

}  // namespace kesp::tool
