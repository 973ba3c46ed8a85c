#pragma once
// Sub-layers as Tiled shows them: tile layers painted with value tiles, one tile per value
// (value_tiles.h draws them). A cell holding the sub-layer's default value is left empty, so
// that what is painted reads as what is set. Only whole numbers in cells of 1, 2 or 4 bytes
// are painted; other sub-layers keep the form of a layer property.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/layer_list.h"
#include "model/sub_layer.h"

namespace kesp::tool {

// The most tiles a value tileset holds: every value of a byte, and the other values used.
constexpr uint32_t kMaxValueTiles = 4096;
constexpr uint32_t kByteValues = 256;

// Cells of 1, 2 or 4 bytes, each filling its slot: the values the game reads as whole numbers.
bool wholeNumberCells(const SubLayer& sub);

// The value of a cell (of whole-number cells) as the game reads it with "SubLayerIntVal(": a 1- or 2-byte cell zero-
// extended, a 4-byte cell as a signed 32-bit number.
int64_t cellValue(const SubLayer& sub, uint64_t cell);
// The value the sub-layer's default gives its cells.
int64_t defaultCellValue(const SubLayer& sub);
// Stores the value's low bytes into the cell; false when the cell cannot hold the value.
bool storeCellValue(SubLayer& sub, uint64_t cell, int64_t value);

// Why the sub-layer is not painted in Tiled, in words, or "" when it is: cells of another
// size, or 4-byte cells that read as floats (numbers a float writes, whose whole-number
// reading is beyond 2^24 while the float is an ordinary one).
std::string whyNotPainted(const SubLayer& sub);

// The values of the value tileset, in tile order: 0 to 255, then the others sub-layers use,
// in order, added a sub-layer at a time while they fit.
class ValueTiles {
public:
    // Adds the values the sub-layer's cells hold (but its default); false, adding nothing,
    // when they would take the tileset beyond kMaxValueTiles.
    bool addValuesOf(const SubLayer& sub, uint64_t cells);
    // The values in tile order, and the tile of each, once all are added.
    std::vector<int64_t> values() const;
    std::map<int64_t, uint32_t> tiles() const;
    size_t otherCount() const { return others_.size(); }

private:
    std::set<int64_t> others_;  // beyond 0 to 255
};

// Which sub-layers of a map Tiled paints, and the value tileset they are painted with: one
// rule for the conversion and for kesp-map render.
struct SubLayerPainting {
    std::vector<std::vector<bool>> painted;  // by layer, by sub-layer
    std::vector<std::string> notes;          // each sub-layer that is not painted, and why
    std::vector<int64_t> values;             // the value tileset's, in tile order; empty when none is painted
    std::map<int64_t, uint32_t> tileOf;      // the tile of each value
};
// The value tiles are `tileWidth` x `tileHeight` (the map's grid in Tiled); when their picture
// would exceed kMaxImagePixels, no sub-layer is painted.
SubLayerPainting planSubLayerPainting(const LayerList& layers, uint32_t tileWidth, uint32_t tileHeight);

}  // namespace kesp::tool
