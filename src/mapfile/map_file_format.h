#pragma once
// The map file's fixed values: magic, versions, block and data block ids.
#include <cstdint>

namespace kesp {

constexpr uint32_t blockId(const char (&name)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(name[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[3])) << 24;
}

constexpr char kMapFileMagic[8] = {'A', 'C', 'H', 'T', 'U', 'N', 'G', '!'};
constexpr uint16_t kWrittenVersion = 261;
constexpr uint16_t kOldestVersion = 256;

constexpr uint32_t kPropertiesBlock = blockId("MAP ");
constexpr uint32_t kTilesetsBlock = blockId("TILE");
constexpr uint32_t kLayersBlock = blockId("LAYR");
constexpr uint32_t kTilesData = blockId("MAIN");
constexpr uint32_t kSubLayerData = blockId("DATA");

// Values of blockOptions.
constexpr uint32_t kWithProperties = 1;
constexpr uint32_t kWithLayers = 2;
constexpr uint32_t kWithTilesets = 4;

// What the count fields can hold.
constexpr uint32_t kMaxStoredProperties = 0xFFFF;
constexpr uint32_t kMaxStoredTilesets = 0xFF;
constexpr uint32_t kMaxStoredLayers = 0xFFFF;
constexpr uint32_t kMaxStoredSubLayers = 0xFF - 1;  // the count byte holds sub-layers + 1

}  // namespace kesp
