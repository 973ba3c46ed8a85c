#pragma once
// The picture of a value tileset: the tiles a sub-layer is painted with in Tiled, one per
// value, each showing its value in digits over a colour of its own, translucent so that the
// map shows through. Where the digits do not fit the tile, the colour alone keys the value
// (the tile's properties name it).
#include <cstdint>
#include <vector>

#include "image_file.h"

namespace kesp::tool {

constexpr uint32_t kValueTilesetColumns = 16;

// Tiles of `tileWidth` x `tileHeight`, `kValueTilesetColumns` to a row, in the order of `values`.
Image drawValueTiles(const std::vector<int64_t>& values, uint32_t tileWidth, uint32_t tileHeight);

}  // namespace kesp::tool
