/*
 * Reads image sizes and pixels and writes PNG files, mostly through the stb libraries, whose code
 * is compiled here: the macros must come before their headers and be defined in no other source
 * file of the program. Loaded pixels are four bytes each, and the opaque flag set on loading
 * decides whether saving writes the fourth.
 */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include "image_file.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

#include "input_files.h"
#include "jpeg_file.h"
#include "output_file.h"
#include "tool_error.h"

namespace kesp::tool {

namespace {

// Reads the size without decoding the pixels; width and height are left alone on failure.
bool imageInfo(const std::string& fileName, uint32_t& width, uint32_t& height, int& channels) {
    bringWithinReach(fileName);
    int w = 0, h = 0;
    if (!stbi_info(fileName.c_str(), &w, &h, &channels) || w <= 0 || h <= 0) return false;
    width = static_cast<uint32_t>(w);
    height = static_cast<uint32_t>(h);
    return true;
}

}  // namespace

bool imageSize(const std::string& fileName, uint32_t& width, uint32_t& height) {
    int channels = 0;
    return imageInfo(fileName, width, height, channels);
}

Image loadImage(const std::string& fileName) {
    bringWithinReach(fileName);
    uint32_t width = 0, height = 0;
    // Opened only to tell a file that cannot be opened from one that cannot be understood.
    FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file) throw ToolError("cannot open image " + fileName);
    std::fclose(file);
    int fileChannels = 0;
    if (!imageInfo(fileName, width, height, fileChannels))
        throw ToolError("cannot read image " + fileName + ": " + stbi_failure_reason());
    // Checked before any decoding, JPEG included. The product is taken in 64 bits, as 65536 x
    // 65536 would be 0 in 32.
    if (uint64_t{width} * height > kMaxImagePixels) throw ToolError("image " + fileName + " is too large");
    if (isJpegFile(fileName)) return loadJpeg(fileName);
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(fileName.c_str(), &w, &h, &channels, 4);
    if (!pixels) throw ToolError("cannot read image " + fileName + ": " + stbi_failure_reason());
    Image image;
    image.width = static_cast<uint32_t>(w);
    image.height = static_cast<uint32_t>(h);
    image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    // One channel is grey and three are colour, both without alpha; the pixels were widened to
    // four regardless.
    image.opaque = fileChannels == 1 || fileChannels == 3;
    stbi_image_free(pixels);
    return image;
}

void savePng(const std::string& fileName, const Image& image) {
    if (image.width == 0 || image.height == 0) throw ToolError("nothing to draw: the image would be empty");
    std::vector<uint8_t> rgb;
    if (image.opaque) {
        rgb.reserve(image.rgba.size() / 4 * 3);
        // Copies three bytes of each four, so 8 bytes become 6.
        for (size_t at = 0; at < image.rgba.size(); at += 4) rgb.insert(rgb.end(), &image.rgba[at], &image.rgba[at + 3]);
    }
    const int channels = image.opaque ? 3 : 4;
    const uint8_t* pixels = image.opaque ? rgb.data() : image.rgba.data();
    writeOutput(fileName, [&](const std::string& temporary) {
        return stbi_write_png(temporary.c_str(), static_cast<int>(image.width), static_cast<int>(image.height), channels,
                              pixels, static_cast<int>(image.width) * channels) != 0;
    });
}

}  // namespace kesp::tool
