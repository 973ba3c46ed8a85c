#pragma once
// Tileset: one source image cut into tiles. Viewports read the tileset array and these
// records by position.
#include <cstddef>
#include <cstdint>

namespace kesp {

struct Surface;  // host graphics library surface in 16 bytes of caller storage

// How the owner of tilesets destroys a surface one of them holds. The model knows surfaces
// only by address; whoever makes them (the images module) says how they go.
using ImageRelease = void (*)(Surface* image);

constexpr uint32_t kDefaultTransparentColor = 0xFF00FF;
constexpr size_t kPathFieldSize = 256;

struct Tileset {
    char path[kPathFieldSize];  // NUL-terminated, at most 255 bytes of text
    Surface* image;             // owned; null without an image
    Surface* derivedImage;      // owned; discarded whenever the image is replaced
    uint32_t transparentColor;  // 0x00BBGGRR
    uint32_t windowValue;       // stored for viewports only
};
static_assert(offsetof(Tileset, path) == 0);
static_assert(offsetof(Tileset, image) == 256);
// Viewports read this record by position in the 32-bit library. In a native 64-bit build of
// the map core (tools, native tests) wider pointers move the fields after `image`; those
// checks hold for 32-bit pointers only.
#if UINTPTR_MAX == UINT32_MAX
static_assert(sizeof(Tileset) == 272);
static_assert(offsetof(Tileset, derivedImage) == 260);
static_assert(offsetof(Tileset, transparentColor) == 264);
static_assert(offsetof(Tileset, windowValue) == 268);
#endif

}  // namespace kesp
