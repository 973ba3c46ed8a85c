#pragma once
// What the map file reader meets on its way, for programs that check map files. Each report
// carries the byte offset where the item it concerns begins: the block, the entry or the
// data block. A load without a listener reads exactly as a load with one.
#include <cstdint>

namespace kesp {

enum class MapReadFinding : uint32_t {
    // The load fails.
    kNotAMapFile,
    kUnsupportedVersion,  // a: the version
    kUnknownBlock,        // a: the block id
    kBadPropertyType,     // index: the entry; a: the type
    kReadError,           // the system gave no more bytes within the item read last
    // The load succeeds; something was skipped or mended.
    kBlockHeaderCutShort,     // a: the block id as far as it was read
    kZeroBlockId,             // a: bytes after the zero id, which are not read
    kBlockSizeDiffers,        // a: the block id; b: its size field; c: bytes its entries took
    kPropertiesCutShort,      // index: first entry not stored; a: the count
    kPropertyTextTooLarge,    // index: the entry; a: the text length (not stored)
    kDuplicateProperty,       // index: the entry; name: the name kept from the first entry
    kTilesetsCutShort,        // index: first entry cut short; a: the count
    kTilesetNotAdded,         // index: the entry (no memory)
    kPathNotResolved,         // index: the tileset; name: the stored path, kept as it is (found by
                              // programs that resolve paths themselves)
    kImageNotFound,           // index: the tileset; name: its resolved path, where nothing is (found
                              // by programs that look images up themselves)
    kLayersCutShort,          // index: first entry cut short; a: the count
    kLayerNotAdded,           // index: the entry (no memory); the rest of the file is skipped
    kGridRefused,             // index: the layer; a x b: the size asked for
    kTilesShort,              // index: the layer; a: bytes inflated; b: bytes of the grid
    kSubLayerRefused,         // index: the layer; subIndex: the sub-layer; a: its cell size
    kCellsShort,              // index, subIndex; a: bytes inflated; b: bytes of the cells
    kUnknownDataBlock,        // index: the layer; a: the data block id
    kNoTilesBlock,            // index: the layer; a x b: the size its entry gave
};

struct MapReadReport {
    MapReadFinding finding;
    uint32_t offset;
    uint32_t index;
    uint32_t subIndex;
    uint64_t a;
    uint64_t b;
    uint64_t c;
    const char* name;
};

class MapReadListener {
public:
    // A block header was read: its id, the offset of the id and its size field.
    virtual void block(uint32_t id, uint32_t offset, uint32_t size) = 0;
    virtual void report(const MapReadReport& report) = 0;
    // The version of a file that begins with the magic, whether the reader accepts it or not.
    virtual void version(uint16_t /*version*/) {}
    // Where the stored path of tileset entry `index` begins (its length byte), for programs
    // that resolve the paths themselves.
    virtual void tilesetPath(uint32_t /*index*/, uint32_t /*offset*/) {}

protected:
    ~MapReadListener() = default;
};

}  // namespace kesp
