#pragma once
// EditData: the object's settings as stored in the host's game data; 58 bytes, every
// offset binding. The first 20 bytes are the host's.
#include <cstddef>
#include <cstdint>

#include "mapfile/map_file_format.h"
#include "mapfile/tileset_paths.h"

namespace kesp {

constexpr int kImageSlots = 16;

struct EditData {
    uint8_t hostHeader[20];
    uint8_t defaultTileWidth[2];  // unsigned 16-bit, unaligned in the record
    uint8_t defaultTileHeight;
    uint8_t tilesetOrigin;
    uint8_t imageIds[kImageSlots][2];  // unsigned 16-bit image bank ids
    uint8_t flags;                     // bits 0-4 tilesetCount, bits 5-7 blockOptions
    uint8_t reserved57;
};
static_assert(sizeof(EditData) == 58);
static_assert(offsetof(EditData, defaultTileWidth) == 20);
static_assert(offsetof(EditData, defaultTileHeight) == 22);
static_assert(offsetof(EditData, tilesetOrigin) == 23);
static_assert(offsetof(EditData, imageIds) == 24);
static_assert(offsetof(EditData, flags) == 56);
static_assert(offsetof(EditData, reserved57) == 57);

inline uint16_t readU16(const uint8_t (&bytes)[2]) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}
inline void writeU16(uint8_t (&bytes)[2], uint16_t value) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

constexpr uint8_t kTilesetCountMask = 0x1F;
constexpr int kBlockOptionsShift = 5;

// What a new object holds besides the default origin: tiles of 16 x 16, the properties and
// layers blocks and no tilesets block.
constexpr uint16_t kNewObjectTileSize = 16;
constexpr uint32_t kNewObjectBlockOptions = kWithProperties | kWithLayers;

inline uint32_t tilesetCountOf(const EditData& e) { return e.flags & kTilesetCountMask; }
// The count field holds up to 31, but there are only sixteen slots: a damaged record never
// leads past them.
inline uint32_t imageSlotsInUse(const EditData& e) {
    const uint32_t count = tilesetCountOf(e);
    return count < kImageSlots ? count : kImageSlots;
}
inline uint32_t blockOptionsOf(const EditData& e) { return e.flags >> kBlockOptionsShift; }
// The flags bits that hold the given block options.
constexpr uint8_t blockOptionsFlags(uint32_t blockOptions) {
    return static_cast<uint8_t>(blockOptions << kBlockOptionsShift);
}

}  // namespace kesp
