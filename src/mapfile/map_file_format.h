#pragma once
// The map file's fixed values: magic, versions, block and data block ids.
#include <cstddef>
#include <cstdint>

namespace kesp {

constexpr uint32_t blockId(const char (&name)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(name[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[3])) << 24;
}

constexpr char kMapFileMagic[8] = {'A', 'C', 'H', 'T', 'U', 'N', 'G', '!'};
// The versions a reader tells apart, each named by what it added to the one before.
constexpr uint16_t kOldestVersion = 256;           // layer count in one byte
constexpr uint16_t kVersionWideLayerCount = 257;   // layer count in 16 bits
constexpr uint16_t kVersionLayerTileSize = 258;    // each layer carries its tile size
constexpr uint16_t kVersionMapProperties = 259;    // "MAP " holds the properties, not a tile size
constexpr uint16_t kVersionLayerLinks = 260;       // layers carry tileset and animation links
constexpr uint16_t kVersionFrameOffsetLink = 261;  // layers carry the frame offset link
constexpr uint16_t kWrittenVersion = kVersionFrameOffsetLink;

constexpr uint32_t kPropertiesBlock = blockId("MAP ");
constexpr uint32_t kTilesetsBlock = blockId("TILE");
constexpr uint32_t kLayersBlock = blockId("LAYR");
constexpr uint32_t kTilesData = blockId("MAIN");
constexpr uint32_t kSubLayerData = blockId("DATA");

// Values of blockOptions.
constexpr uint32_t kWithProperties = 1;
constexpr uint32_t kWithLayers = 2;
constexpr uint32_t kWithTilesets = 4;

// The blockOptions value that selects a block, 0 for any other id.
constexpr uint32_t blockOption(uint32_t id) {
    return id == kPropertiesBlock ? kWithProperties : id == kLayersBlock ? kWithLayers
         : id == kTilesetsBlock   ? kWithTilesets   : 0;
}

// What a map file's first bytes say: whether they are the magic, and the little-endian
// version after it, as far as the bytes reach (its missing bytes read as 0).
constexpr size_t kMapFileHeaderSize = sizeof kMapFileMagic + sizeof(uint16_t);
struct MapFileHeader {
    bool magic;
    uint16_t version;
};
inline MapFileHeader readMapFileHeader(const uint8_t* bytes, size_t size) {
    MapFileHeader header{size >= sizeof kMapFileMagic, 0};
    for (size_t i = 0; header.magic && i < sizeof kMapFileMagic; ++i)
        header.magic = bytes[i] == static_cast<uint8_t>(kMapFileMagic[i]);
    for (size_t i = sizeof kMapFileMagic; header.magic && i < size && i < kMapFileHeaderSize; ++i)
        header.version = static_cast<uint16_t>(header.version | bytes[i] << 8 * (i - sizeof kMapFileMagic));
    return header;
}

// A grid's byte size as a payload size of the file, which is 32 bits: grids stay below
// 4 GiB on every build (model/grid_size.h), so nothing is cut.
inline uint32_t payloadSize(size_t gridBytes) { return static_cast<uint32_t>(gridBytes); }

// What the count fields can hold.
constexpr uint32_t kMaxStoredProperties = 0xFFFF;
constexpr uint32_t kMaxStoredTilesets = 0xFF;
constexpr uint32_t kMaxStoredLayers = 0xFFFF;
constexpr uint32_t kMaxStoredSubLayers = 0xFF - 1;  // the count byte holds sub-layers + 1

}  // namespace kesp
