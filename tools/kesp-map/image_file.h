#pragma once
// Image files for tilesets and rendered maps, through stb_image and stb_image_write.
#include <cstdint>
#include <string>
#include <vector>

namespace kesp::tool {

struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;  // 4 bytes a pixel, row-major
};

// The size of a decodable image, or false.
bool imageSize(const std::string& fileName, uint32_t& width, uint32_t& height);
// Throws ToolError when the file is missing, not an image or too large.
Image loadImage(const std::string& fileName);
// Writes a PNG through a temporary file renamed into place; throws ToolError on failure.
void savePng(const std::string& fileName, const Image& image);

}  // namespace kesp::tool
