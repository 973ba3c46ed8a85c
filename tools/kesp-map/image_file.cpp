/*
 * Decodes image files into RGBA pixels and writes such pixels as PNG, turning failures into
 * ToolError. loadImage takes the dimensions from imageSize first, so an oversized picture is
 * refused before its pixels are decoded. savePng hands its encoder to writeOutput, which supplies
 * the temporary name to write to. The stb macros put the library's function bodies into this
 * translation unit, so they must stand before its headers.
 */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include "image_file.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

#include "output_file.h"
#include "tool_error.h"

namespace kesp::tool {

namespace {
// No tileset image or rendered map of the tools is larger than this many pixels.
constexpr uint64_t kMaxPixels = uint64_t{1} << 28;
}  // namespace

bool imageSize(const std::string& fileName, uint32_t& width, uint32_t& height) {
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(fileName.c_str(), &w, &h, &channels) || w <= 0 || h <= 0) return false;
    width = static_cast<uint32_t>(w);
    height = static_cast<uint32_t>(h);
    return true;
}

Image loadImage(const std::string& fileName) {
    uint32_t width = 0, height = 0;
    // Opened and closed again only to give a missing file its own message, apart from one that
    // does not decode.
    FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file) throw ToolError("cannot open image " + fileName);
    std::fclose(file);
    if (!imageSize(fileName, width, height)) throw ToolError("cannot read image " + fileName + ": " + stbi_failure_reason());
    // Multiplied in 64 bits: 65536 by 65536 would wrap to 0 in 32 bits and pass the limit.
    if (uint64_t{width} * height > kMaxPixels) throw ToolError("image " + fileName + " is too large");
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; channels still receives the file's own
    // count.
    stbi_uc* pixels = stbi_load(fileName.c_str(), &w, &h, &channels, 4);
    if (!pixels) throw ToolError("cannot read image " + fileName + ": " + stbi_failure_reason());
    Image image;
    image.width = static_cast<uint32_t>(w);
    image.height = static_cast<uint32_t>(h);
    image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return image;
}

void savePng(const std::string& fileName, const Image& image) {
    if (image.width == 0 || image.height == 0) throw ToolError("nothing to draw: the image would be empty");
    writeOutput(fileName, [&image](const std::string& temporary) {
        return stbi_write_png(temporary.c_str(), static_cast<int>(image.width), static_cast<int>(image.height), 4,
                              image.rgba.data(), static_cast<int>(image.width * 4)) != 0;
    });
}

}  // namespace kesp::tool
