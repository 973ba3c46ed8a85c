/*
 * Builds one image from a Tiled tileset, with the plain tiles first in their own order and then
 * one extra tile per flipped variant in use. The constructor reduces the requested variants to a
 * sorted list without repeats, and a variant's position in that list fixes its tile number.
 * indexOf and draw both depend on that order, so the numbers written to a map match the pixels
 * drawn. A separate function picks a file name for the image that is not taken yet.
 */
#include "tileset_repack.h"

#include <algorithm>

#include "tiled_files.h"
#include "tool_error.h"

namespace kesp::tool {

namespace {

// Where the pixel (x, y) of a tile drawn with `flags` comes from in the tile as it is: the
// diagonal flip swaps the axes first, then the tile is mirrored.
void sourceOf(uint32_t flags, uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t& u, uint32_t& v) {
    // Works backwards from the drawn pixel, so the mirroring is undone before the axes are
    // swapped. In a 16x16 tile flipped horizontally and diagonally, pixel (0, 3) becomes (15, 3)
    // and then reads from (3, 15).
    u = flags & kGidFlipHorizontal ? width - 1 - x : x;
    v = flags & kGidFlipVertical ? height - 1 - y : y;
    if (flags & kGidFlipDiagonal) std::swap(u, v);
}

}  // namespace

// Keeps a reference to `tileset`, which must outlive this object.
TilesetRepack::TilesetRepack(const TiledTileset& tileset, std::vector<uint64_t> variants) : tileset_(tileset) {
    const bool square = tileset.tileWidth == tileset.tileHeight;
    variants.erase(std::remove_if(variants.begin(), variants.end(),
                                  [&](uint64_t v) {
                                      const uint32_t flags = static_cast<uint32_t>(v) & kGidFlipFlags;
                                      // Unflipped tiles already have their place among the plain
                                      // ones. A diagonal flip of a non-square tile is dropped
                                      // because swapping the axes could point outside the tile.
                                      return flags == 0 || (v >> 32) >= tileset.tileCount ||
                                             (!square && (flags & kGidFlipDiagonal));
                                  }),
                   variants.end());
    std::sort(variants.begin(), variants.end());
    variants.erase(std::unique(variants.begin(), variants.end()), variants.end());
    variants_ = std::move(variants);
}

// Returns UINT32_MAX for a variant the constructor dropped or was never given, so callers must
// check for it. With 10 tiles, the third variant in the list is tile 12.
uint32_t TilesetRepack::indexOf(uint32_t local, uint32_t flags) const {
    flags &= kGidFlipFlags;
    if (flags == 0) return local;
    const auto found = std::lower_bound(variants_.begin(), variants_.end(), variant(local, flags));
    if (found == variants_.end() || *found != variant(local, flags)) return UINT32_MAX;
    return tileset_.tileCount + static_cast<uint32_t>(found - variants_.begin());
}

uint64_t TilesetRepack::pixelCount() const {
    const TiledTileset& t = tileset_;
    const uint64_t width = uint64_t{t.columns} * t.tileWidth;
    // The zero width test also covers zero columns, which would otherwise divide by zero below.
    if (width == 0 || width > kMaxImagePixels || t.tileHeight > kMaxImagePixels) return 0;
    // Rounds up to whole rows: 13 tiles in 4 columns take (13 + 3) / 4 = 4 rows.
    const uint64_t rows = (uint64_t{t.tileCount} + variants_.size() + t.columns - 1) / t.columns;
    // Dividing the limit by the width avoids forming a product that might overflow.
    if (rows > kMaxImagePixels || rows * t.tileHeight > kMaxImagePixels / width) return 0;
    return width * rows * t.tileHeight;
}

Image TilesetRepack::draw(const Image& source) const {
    const TiledTileset& t = tileset_;
    if (pixelCount() == 0) throw ToolError("the tileset \"" + t.name + "\" is too large to repack");
    const uint64_t tiles = uint64_t{t.tileCount} + variants_.size();
    Image image;
    image.width = t.columns * t.tileWidth;
    image.height = static_cast<uint32_t>((tiles + t.columns - 1) / t.columns) * t.tileHeight;
    // An image without alpha channel stays one: what no tile covers is opaque black.
    image.opaque = source.opaque;
    image.rgba.assign(uint64_t{image.width} * image.height * 4, 0);
    if (image.opaque)
        for (size_t at = 3; at < image.rgba.size(); at += 4) image.rgba[at] = 255;
    for (uint64_t i = 0; i < tiles; ++i) {
        const uint64_t v = i < t.tileCount ? variant(static_cast<uint32_t>(i), 0) : variants_[i - t.tileCount];
        const uint32_t local = static_cast<uint32_t>(v >> 32), flags = static_cast<uint32_t>(v) & kGidFlipFlags;
        // With margin 1, spacing 2 and 16 pixel tiles, column 3 starts at 1 + 3 * 18 = 55. The
        // target position has neither margin nor spacing.
        const uint64_t fromX = t.margin + uint64_t{local % t.columns} * (uint64_t{t.tileWidth} + t.spacing);
        const uint64_t fromY = t.margin + uint64_t{local / t.columns} * (uint64_t{t.tileHeight} + t.spacing);
        const uint64_t toX = (i % t.columns) * t.tileWidth, toY = (i / t.columns) * t.tileHeight;
        for (uint32_t y = 0; y < t.tileHeight; ++y)
            for (uint32_t x = 0; x < t.tileWidth; ++x) {
                uint32_t u = 0, w = 0;
                sourceOf(flags, x, y, t.tileWidth, t.tileHeight, u, w);
                // Pixels a tile would take from beyond its image stay clear, as Tiled leaves them.
                if (fromX + u >= source.width || fromY + w >= source.height) continue;
                const uint8_t* from = &source.rgba[((fromY + w) * source.width + fromX + u) * 4];
                std::copy_n(from, 4, &image.rgba[((toY + y) * image.width + toX + x) * 4]);
            }
    }
    return image;
}

std::string repackedImageName(const std::string& outputFile, const std::string& tilesetName,
                              const std::vector<std::string>& taken) {
    std::string name;
    for (const unsigned char c : tilesetName) {
        if (name.size() == 64) break;
        // Skips UTF-8 continuation bytes, so a two-byte letter gives one '_' rather than two.
        if (c >= 0x80 && c < 0xC0) continue;  // the rest of a character already made '_'
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.';
        name += kept ? static_cast<char>(c) : '_';
    }
    if (name.empty()) name = "tileset";
    // Without a '/', rfind gives npos and adding 1 wraps to 0, which keeps the whole string.
    const std::string file = outputFile.substr(outputFile.rfind('/') + 1);
    const size_t dot = file.rfind('.');
    // Only the last extension goes, and a name whose only dot comes first is kept whole.
    const std::string stem = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
    const std::string base = folderOf(outputFile) + stem + "." + name;
    std::string candidate = base + ".png";
    // The result is not added to `taken`; the caller must do so before asking for the next name.
    for (uint32_t n = 2; std::find(taken.begin(), taken.end(), candidate) != taken.end(); ++n)
        candidate = base + "-" + std::to_string(n) + ".png";
    return candidate;
}

}  // namespace kesp::tool
