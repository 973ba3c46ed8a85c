#pragma once
// A Kesp tileset cuts its tiles edge to edge from the top-left corner of its image and draws
// them as they are. A Tiled tileset whose image has a margin or spacing, or whose tiles a map
// draws flipped or rotated, is repacked: a new image holds its tiles edge to edge in its own
// columns, followed by each flipped or rotated variant the map uses as a tile of its own. The
// original image is only read.
#include <cstdint>
#include <string>
#include <vector>

#include "image_file.h"
#include "tiled_map.h"

namespace kesp::tool {

// The gid bits that flip a tile: horizontally, vertically, and over its diagonal (which goes
// first). The fourth flag bit turns hexagonal tiles only.
constexpr uint32_t kGidFlipFlags = 0xE0000000u;
constexpr uint32_t kGidFlipHorizontal = 0x80000000u;
constexpr uint32_t kGidFlipVertical = 0x40000000u;
constexpr uint32_t kGidFlipDiagonal = 0x20000000u;

class TilesetRepack {
public:
    // `variants`: the (tile, flip flags) pairs the map draws, flags non-zero, in any order,
    // repeats allowed; only tiles of the tileset are taken.
    TilesetRepack(const TiledTileset& tileset, std::vector<uint64_t> variants);

    // Whether the tileset needs a new image at all.
    bool needed() const { return tileset_.margin != 0 || tileset_.spacing != 0 || !variants_.empty(); }
    size_t variantCount() const { return variants_.size(); }
    uint32_t columns() const { return tileset_.columns; }
    // The tile that draws `local` with `flags` (flip bits only) in the new image.
    uint32_t indexOf(uint32_t local, uint32_t flags) const;
    // The new image's size in pixels, or 0 when it would pass the tools' image limit.
    uint64_t pixelCount() const;
    // The new image from the tileset's own. Throws ToolError when that is too small.
    Image draw(const Image& source) const;

    // A (tile, flags) pair as `variants` holds it.
    static uint64_t variant(uint32_t local, uint32_t flags) { return uint64_t{local} << 32 | (flags & kGidFlipFlags); }

private:
    const TiledTileset& tileset_;
    std::vector<uint64_t> variants_;  // sorted, unique
};

// The file a repacked tileset's image is written to, beside the Kesp map `outputFile`:
// "<map name without extension>.<tileset name>.png", the tileset's name with every character
// other than ASCII letters, digits, '-', '_' and '.' made '_' (at most 64 of them, "tileset"
// when it has none); a name taken already (by another repacked tileset or by any tileset's
// image) gets "-2", "-3", ... before ".png".
std::string repackedImageName(const std::string& outputFile, const std::string& tilesetName,
                              const std::vector<std::string>& taken);

}  // namespace kesp::tool
