#pragma once
// Image files for tilesets and rendered maps, through stb_image and stb_image_write, JPEG
// through libjpeg-turbo (jpeg_file.h).
#include <cstdint>
#include <string>
#include <vector>

namespace kesp::tool {

// No tileset image or drawn map of the tools is larger than this many pixels.
constexpr uint64_t kMaxImagePixels = uint64_t{1} << 28;

struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;  // 4 bytes a pixel, row-major
    bool opaque = false;        // no alpha channel: every pixel's alpha is 255, and a PNG of it has none
};

// The size of a decodable image, or false.
bool imageSize(const std::string& fileName, uint32_t& width, uint32_t& height);
// Throws ToolError when the file is missing, not an image or too large.
Image loadImage(const std::string& fileName);
// Writes a PNG (without alpha channel when the image is opaque) through a temporary file
// renamed into place; throws ToolError on failure.
void savePng(const std::string& fileName, const Image& image);

}  // namespace kesp::tool
