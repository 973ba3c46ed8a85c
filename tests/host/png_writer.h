/*
 * Builds the whole file in memory and writes it in one go. The header, the pixel rows and the end
 * marker each pass through putChunk, which adds length and checksum. The rows are first gathered
 * into one string, because storedZlib splits it into blocks and sums all of it.
 */
#pragma once
// Writes small true-colour PNG files for tests: one zlib stream of stored (uncompressed)
// deflate blocks, with the CRC and Adler checksums the format asks for.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace kesp::test {

namespace png_detail {

inline uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (unsigned char b : bytes) {
        crc ^= b;
        // With the low bit set, 0u - 1 is all ones and lets the polynomial through; otherwise the
        // mask is 0 and only the shift remains.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

inline void putBig32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift);
}

inline void putChunk(std::string& out, const char* type, const std::string& data) {
    putBig32(out, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    // The checksum covers the type and the data, but not the length before them.
    putBig32(out, crc32(typed));
}

inline std::string storedZlib(const std::string& raw) {
    std::string z = "\x78\x01";
    size_t at = 0;
    // The body runs at least once, so that empty input still gives a final block of length 0. A
    // block's length field has 16 bits: 70000 bytes become blocks of 65535 and 4465, only the
    // second marked last.
    do {
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        const bool last = at + n == raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z += raw.substr(at, n);
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(z, b << 16 | a);
    return z;
}

}  // namespace png_detail

// Pixels are 0x00BBGGRR colours, row-major.
inline bool writePng(const std::string& path, uint32_t width, uint32_t height,
                     const std::vector<uint32_t>& pixels) {
    using namespace png_detail;
    std::string header;
    putBig32(header, width);
    putBig32(header, height);
    // The length is given because a plain conversion would stop at the first zero byte and keep
    // only two.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
    std::string raw;
    for (uint32_t y = 0; y < height; ++y) {
        raw += '\0';  // no filter
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t c = pixels[y * width + x];
            // The lowest byte is red and goes first: 0x00FF8040 is written as 40, 80, FF.
            raw += static_cast<char>(c & 0xFF);
            raw += static_cast<char>(c >> 8 & 0xFF);
            raw += static_cast<char>(c >> 16 & 0xFF);
        }
    }
    std::string file = "\x89PNG\r\n\x1a\n";
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", storedZlib(raw));
    putChunk(file, "IEND", "");
    std::ofstream out(path, std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

}  // namespace kesp::test
