#pragma once
// How a tileset gets its image: from the host's image bank, from an image file, or from an
// image of a Surface object. Each keeps the tileset's surface object and replaces only its
// picture; the derived image is discarded every time.
#include <cstdint>

#include "images/host_graphics.h"
#include "model/tileset.h"

namespace kesp {

struct ImageSize {
    int32_t width;
    int32_t height;
};

// Destroys a surface that a tileset held (its image or derived image): the tileset list's
// ImageRelease wherever tilesets get images.
void releaseTilesetImage(Surface* image);

// The image's size, or 0 x 0 without an image or with one that holds no picture.
ImageSize tilesetImageSize(const Tileset& tileset);
// Inline: expressions ask it, and without an image it is a null check.
inline bool tilesetHasValidImage(const Tileset& tileset) { return tileset.image && kespSurfaceIsValid(tileset.image); }

// How giving a tileset an image ended. A tileset without an image gets one in memory of its
// own: when that cannot be had, the tileset stays exactly as it was.
enum class ImageResult { kSet, kUnavailable, kOutOfMemory };

// Gives the tileset the bank's image `imageId`, locked through `lockSurface`; the tileset's
// colour becomes the bank image's. Then stores windowValue. kUnavailable when the bank
// cannot lock the image (the tileset keeps no new image).
ImageResult setTilesetImageFromBank(Tileset& tileset, uint32_t applicationValue, uint16_t imageId,
                                    Surface* lockSurface, int32_t displayDepth, uint32_t windowValue);

// Decodes the file into the tileset's image, keeping the tileset's colour, and stores
// storedPath as its path. kUnavailable, with the tileset unchanged, when the file cannot be
// opened or decoded.
ImageResult setTilesetImageFromFile(Tileset& tileset, const uint16_t* filePath, const char* storedPath,
                                    uint32_t imageFilter, int32_t displayDepth);
// The same for an 8-bit path, each byte being the character of the same value.
ImageResult setTilesetImageFromFile(Tileset& tileset, const char* path, uint32_t imageFilter,
                                    int32_t displayDepth);

// Copies image `index` of a Surface object into the tileset, with that image's colour, and
// empties the path. kUnavailable, with the tileset unchanged, when the record is not a
// Surface object or the image is missing or holds no picture.
ImageResult setTilesetImageFromSurfaceObject(Tileset& tileset, void* surfaceObject, int32_t index,
                                             int32_t displayDepth);

}  // namespace kesp
