/*
 * Replaces a tileset's image with a picture from the image bank, a file or a Surface object. Each
 * route first obtains a source surface, then calls readyImage to have an empty target, and lastly
 * finishReplacement to size it and copy the picture. When no source can be had, the existing image
 * stays. The derived image is dropped after each replacement.
 */
#include "images/tileset_images.h"

#include "images/surface_object.h"
#include "model/plain_object.h"
#include "model/tileset_list.h"
#include "platform/file_handle.h"

namespace kesp {
namespace {

// Says whether the transparent colour is set before or after the picture is copied. The bank route
// copies first; the file and Surface object routes set the colour first.
enum class ColourOrder { kCopyThenColour, kColourThenCopy };

// The tileset's surface, made on first use; an existing one is cleared and kept. False,
// with the tileset untouched, when a new one's memory cannot be had.
bool readyImage(Tileset& tileset) {
    // Keeping an existing surface means the tileset's image pointer stays the same across
    // replacements. Its old picture is cleared here, so this must run only once a source is in
    // hand.
    if (!tileset.image) {
        Surface* fresh = newPlain<Surface>();
        if (!fresh) return false;
        tileset.image = kespSurfaceConstruct(fresh);
    } else {
        kespSurfaceClear(tileset.image);
    }
    return true;
}

void discardDerivedImage(Tileset& tileset) {
    if (!tileset.derivedImage) return;
    releaseTilesetImage(tileset.derivedImage);
    // Clearing the pointer prevents a second release. The bank route relies on this, as it calls
    // this function twice when it succeeds.
    tileset.derivedImage = nullptr;
}

// Re-creates the (already readied) image at the source's size and copies the picture.
void finishReplacement(Tileset& tileset, Surface* source, int32_t displayDepth,
                       uint32_t colour, ColourOrder order) {
    Surface* prototype = nullptr;
    kespSurfacePrototype(&prototype, displayDepth, 0, 0);
    kespSurfaceCreate(tileset.image, kespSurfaceWidth(source), kespSurfaceHeight(source),
                      prototype);
    if (order == ColourOrder::kColourThenCopy) {
        kespSurfaceSetTransparentColor(tileset.image, colour);
        kespSurfaceBlitTo(source, tileset.image);
    } else {
        kespSurfaceBlitTo(source, tileset.image);
        kespSurfaceSetTransparentColor(tileset.image, colour);
    }
    discardDerivedImage(tileset);
}

// Opens and decodes the file into `target`; every handle and input file is released.
bool decodeImageFile(const uint16_t* filePath, uint32_t imageFilter, Surface* target) {
    const uintptr_t handle = platform::openFileForReading(filePath);
    // Nothing has been acquired at this point, so there is nothing to release.
    if (handle == platform::kNoFileHandle) return false;
    InputFile* input = kespNewInputFile();
    kespInputFileAttach(input, handle);
    // The outcome is saved so that the handle and the input file are released the same way whether
    // decoding worked or not.
    const bool decoded = kespImportImageFile(imageFilter, input, target, 0, 0) != 0;
    platform::closeFileHandle(handle);
    releaseInputFile(input);
    return decoded;
}

}  // namespace

// The caller's pointer is left dangling, so whoever owns it must clear or drop it, as
// discardDerivedImage does.
void releaseTilesetImage(Surface* image) {
    kespSurfaceDestruct(image);
    deletePlain(image);
}

ImageSize tilesetImageSize(const Tileset& tileset) {
    // The size is asked only of a valid image; otherwise both dimensions are 0.
    if (!tilesetHasValidImage(tileset)) return {0, 0};
    return {kespSurfaceWidth(tileset.image), kespSurfaceHeight(tileset.image)};
}

ImageResult setTilesetImageFromBank(Tileset& tileset, uint32_t applicationValue, uint16_t imageId,
                                    Surface* lockSurface, int32_t displayDepth, uint32_t windowValue) {
    const bool locked = kespLockImageBankImage(applicationValue, imageId, lockSurface, 0) != 0;
    if (locked) {
        if (!readyImage(tileset)) {
            // A successful lock has to be undone on every way out, including this early one.
            kespUnlockImageBankImage(lockSurface);
            return ImageResult::kOutOfMemory;
        }
        // Read while the bank image is still locked, since lockSurface shows it only until the
        // unlock. It replaces any colour set on the tileset before.
        tileset.transparentColor = kespSurfaceTransparentColor(lockSurface);
        finishReplacement(tileset, lockSurface, displayDepth, tileset.transparentColor,
                          ColourOrder::kCopyThenColour);
        kespUnlockImageBankImage(lockSurface);
    }
    // This also runs when the bank image was unavailable: the tileset then keeps its old image and
    // colour but takes the new window value and loses its derived image. Running out of memory
    // returns earlier and changes neither.
    tileset.windowValue = windowValue;
    discardDerivedImage(tileset);
    return locked ? ImageResult::kSet : ImageResult::kUnavailable;
}

ImageResult setTilesetImageFromFile(Tileset& tileset, const uint16_t* filePath, const char* storedPath,
                                    uint32_t imageFilter, int32_t displayDepth) {
    // Decoding goes into a temporary surface, so a file that cannot be opened or decoded leaves
    // the tileset's picture intact. The single exit below destructs it in every case.
    Surface decoded;
    kespSurfaceConstruct(&decoded);
    ImageResult result = ImageResult::kUnavailable;
    if (decodeImageFile(filePath, imageFilter, &decoded)) {
        result = readyImage(tileset) ? ImageResult::kSet : ImageResult::kOutOfMemory;
        if (result == ImageResult::kSet) {
            // The tileset's own colour is applied here, unlike the other two routes, which take it
            // from the source.
            finishReplacement(tileset, &decoded, displayDepth, tileset.transparentColor,
                              ColourOrder::kColourThenCopy);
            // The path changes only after the image has been replaced, so a failed load keeps the
            // old one.
            assignTilesetPath(tileset, storedPath);
        }
    }
    kespSurfaceDestruct(&decoded);
    return result;
}

ImageResult setTilesetImageFromFile(Tileset& tileset, const char* path, uint32_t imageFilter,
                                    int32_t displayDepth) {
    // A tileset path holds at most kPathFieldSize - 1 bytes; so does the widened copy.
    uint16_t wide[kPathFieldSize];
    size_t n = 0;
    // Each byte is widened through uint8_t so that values above 127 are not sign-extended: 0xE9
    // becomes 0x00E9, not 0xFFE9. Testing n + 1 leaves room for the terminator.
    for (; path[n] && n + 1 < kPathFieldSize; ++n) wide[n] = static_cast<uint8_t>(path[n]);
    wide[n] = 0;
    return setTilesetImageFromFile(tileset, wide, path, imageFilter, displayDepth);
}

ImageResult setTilesetImageFromSurfaceObject(Tileset& tileset, void* surfaceObject, int32_t index,
                                             int32_t displayDepth) {
    // The identifier is checked first because the next call reads a function pointer out of the
    // record and calls it.
    if (!isSurfaceObject(surfaceObject)) return ImageResult::kUnavailable;
    Surface* source = surfaceObjectValidImage(surfaceObject, index);
    if (!source) return ImageResult::kUnavailable;
    if (!readyImage(tileset)) return ImageResult::kOutOfMemory;
    // The picture no longer comes from a file, so the old path is emptied, but only once
    // readyImage has succeeded.
    tileset.path[0] = '\0';
    tileset.transparentColor = kespSurfaceTransparentColor(source);
    finishReplacement(tileset, source, displayDepth, tileset.transparentColor,
                      ColourOrder::kColourThenCopy);
    return ImageResult::kSet;
}

}  // namespace kesp
