#pragma once
// Writes small 24-bit BMP files for tests: bottom-up rows padded to four bytes.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace kesp::test {

// Pixels are 0x00BBGGRR colours, row-major from the top.
inline bool writeBmp(const std::string& path, uint32_t width, uint32_t height,
                     const std::vector<uint32_t>& pixels) {
    const uint32_t rowBytes = (width * 3 + 3) & ~3u;
    const uint32_t dataOffset = 14 + 40;
    std::string file;
    auto put16 = [&](uint32_t v) {
        file += static_cast<char>(v & 0xFF);
        file += static_cast<char>(v >> 8 & 0xFF);
    };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
    file += "BM";
    put32(dataOffset + rowBytes * height);
    put32(0);
    put32(dataOffset);
    put32(40);
    put32(width);
    put32(height);
    put16(1);   // planes
    put16(24);  // bits per pixel
    for (int i = 0; i < 6; ++i) put32(0);  // no compression, default sizes and palettes
    for (uint32_t row = height; row-- > 0;) {
        std::string line;
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t c = pixels[row * width + x];
            line += static_cast<char>(c >> 16 & 0xFF);  // blue, green, red
            line += static_cast<char>(c >> 8 & 0xFF);
            line += static_cast<char>(c & 0xFF);
        }
        line.resize(rowBytes, '\0');
        file += line;
    }
    std::ofstream out(path, std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

}  // namespace kesp::test
