#pragma once
// JPEG tileset images decoded as Tiled decodes them: by libjpeg-turbo (Qt's JPEG reader) with
// the library's accurate transform and smooth upsampling, grey as grey in every channel, and
// CMYK scaled by its K as Qt scales it. Other decoders round a few levels apart, and then a
// repacked tileset or a drawn map would not hold Tiled's pixels.
#include <string>

#include "image_file.h"

namespace kesp::tool {

// Whether the file begins as a JPEG does.
bool isJpegFile(const std::string& fileName);

// Throws ToolError when the file is no JPEG the library can decode, or is too large.
Image loadJpeg(const std::string& fileName);

}  // namespace kesp::tool
