/*
 * Reads and writes sub-layer cells as whole numbers and decides which sub-layers can be painted
 * with value tiles. Planning first rules out sub-layers by cell shape and float content, then
 * gathers the values of the rest in one ValueTiles shared by the whole map. Tile numbers are taken
 * from it only after the last sub-layer, since each added value can shift those after it.
 */
#include "sub_layer_values.h"

#include <cmath>
#include <cstring>

#include "image_file.h"
#include "value_tiles.h"

namespace kesp::tool {

namespace {

int64_t valueOfBytes(const uint8_t* bytes, uint8_t cellSize) {
    uint32_t value = 0;
    // The lowest byte comes first, whatever the machine's own order. Bytes FF FF give 65535 in a
    // 2-byte cell, while four FF bytes give -1.
    for (uint8_t i = 0; i < cellSize; ++i) value |= uint32_t{bytes[i]} << (8 * i);
    return cellSize == 4 ? int64_t{static_cast<int32_t>(value)} : int64_t{value};
}

bool readsAsFloat(int64_t value) {
    // Values this near zero are taken for whole numbers. Beyond them the bits are tried as a
    // float: 1065353216 is the pattern of 1.0 and counts as one, while 2147483647 is a NaN and
    // does not.
    if (value > -(int64_t{1} << 24) && value < (int64_t{1} << 24)) return false;
    const uint32_t bits = static_cast<uint32_t>(value);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    const float magnitude = std::fabs(f);
    return std::isfinite(f) && magnitude >= 1.0f / (1 << 20) && magnitude <= static_cast<float>(1 << 24);
}

std::string keptAsProperty(uint32_t layer, uint32_t sub, const std::string& why) {
    return "the sub-layer " + std::to_string(sub) + " of layer " + std::to_string(layer) +
           " stays the layer property kesp.sublayer." + std::to_string(sub) + ": " + why;
}

}  // namespace

bool wholeNumberCells(const SubLayer& sub) {
    return (sub.cellSize == 1 && sub.slotShift == 0) || (sub.cellSize == 2 && sub.slotShift == 1) ||
           (sub.cellSize == 4 && sub.slotShift == 2);
}

int64_t cellValue(const SubLayer& sub, uint64_t cell) { return valueOfBytes(sub.cells + (cell << sub.slotShift), sub.cellSize); }

int64_t defaultCellValue(const SubLayer& sub) {
    // Split into bytes so that the default goes through the same extension as a cell: FFFFFFFF in
    // 4-byte cells becomes -1 and compares equal to a cell holding it.
    const uint8_t bytes[4] = {static_cast<uint8_t>(sub.defaultValue), static_cast<uint8_t>(sub.defaultValue >> 8),
                              static_cast<uint8_t>(sub.defaultValue >> 16), static_cast<uint8_t>(sub.defaultValue >> 24)};
    return valueOfBytes(bytes, sub.cellSize);
}

bool storeCellValue(SubLayer& sub, uint64_t cell, int64_t value) {
    // A 4-byte cell takes signed and unsigned readings alike, so 4294967295 fits and reads back as
    // -1. The bytes are written even when the value does not fit: 300 in a 1-byte cell stores 44
    // and returns false.
    const bool fits = sub.cellSize == 4 ? value >= INT32_MIN && value <= UINT32_MAX
                                        : value >= 0 && value < (int64_t{1} << (8 * sub.cellSize));
    uint8_t* at = sub.cells + (cell << sub.slotShift);
    for (uint8_t i = 0; i < sub.cellSize; ++i) at[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    return fits;
}

std::string whyNotPainted(const SubLayer& sub) {
    if (!wholeNumberCells(sub)) return "its cells are " + std::to_string(sub.cellSize) + " bytes (tiles paint cells of 1, 2 or 4)";
    if (sub.cellSize != 4 || !sub.cells) return "";
    const int64_t fallback = defaultCellValue(sub);
    for (uint64_t cell = 0; cell < uint64_t{sub.width} * sub.height; ++cell) {
        const int64_t value = cellValue(sub, cell);
        // Cells at the default are passed over, as they are left empty in Tiled and need no tile.
        if (value != fallback && readsAsFloat(value)) return "its cells hold floats";
    }
    return "";
}

bool ValueTiles::addValuesOf(const SubLayer& sub, uint64_t cells) {
    // New values wait here until the whole sub-layer is seen, so a refusal leaves others_ as it
    // was. With 256 byte values always counted, 3840 others fit.
    std::set<int64_t> added;
    const int64_t fallback = defaultCellValue(sub);
    for (uint64_t cell = 0; sub.cells && cell < cells; ++cell) {
        const int64_t value = cellValue(sub, cell);
        if (value == fallback || (value >= 0 && value < kByteValues) || others_.count(value)) continue;
        added.insert(value);
        if (kByteValues + others_.size() + added.size() > kMaxValueTiles) return false;
    }
    others_.insert(added.begin(), added.end());
    return true;
}

SubLayerPainting planSubLayerPainting(const LayerList& layers, uint32_t tileWidth, uint32_t tileHeight) {
    SubLayerPainting plan;
    ValueTiles values;
    bool any = false;
    for (uint32_t i = 0; i < arrayCount(layers); ++i) {
        const Layer& l = layers.first[i];
        plan.painted.emplace_back();
        uint32_t s = 0;
        for (const SubLayer* sub = l.subLayers.first; sub != l.subLayers.last; ++sub, ++s) {
            std::string why = whyNotPainted(*sub);
            // The shape check must pass first, because reading a value assumes cells of at most 4
            // bytes. Earlier sub-layers claim room first, yet a later one with fewer new values
            // may still fit after a refusal.
            if (why.empty() && !values.addValuesOf(*sub, uint64_t{l.width} * l.height))
                why = "its values would take the value tileset beyond " + std::to_string(kMaxValueTiles) + " tiles";
            plan.painted.back().push_back(why.empty());
            any = any || why.empty();
            if (!why.empty()) plan.notes.push_back(keptAsProperty(i, s, why));
        }
    }
    const uint64_t rows = (kByteValues + values.otherCount() + kValueTilesetColumns - 1) / kValueTilesetColumns;
    // The picture is shared, so its size decides for all painted sub-layers at once; those already
    // refused keep their first note.
    if (any && uint64_t{kValueTilesetColumns} * tileWidth * rows * tileHeight > kMaxImagePixels) {
        const std::string why = "value tiles of " + std::to_string(tileWidth) + " x " + std::to_string(tileHeight) +
                                " pixels would make a picture too large";
        for (uint32_t i = 0; i < plan.painted.size(); ++i)
            for (uint32_t s = 0; s < plan.painted[i].size(); ++s)
                if (plan.painted[i][s]) {
                    plan.painted[i][s] = false;
                    plan.notes.push_back(keptAsProperty(i, s, why));
                }
        any = false;
    }
    if (any) {
        plan.values = values.values();
        plan.tileOf = values.tiles();
    }
    return plan;
}

std::vector<int64_t> ValueTiles::values() const {
    std::vector<int64_t> all;
    for (uint32_t v = 0; v < kByteValues; ++v) all.push_back(v);
    // The set is sorted, so with -5 and 300 as the others, -5 becomes tile 256 and 300 tile 257.
    all.insert(all.end(), others_.begin(), others_.end());
    return all;
}

std::map<int64_t, uint32_t> ValueTiles::tiles() const {
    std::map<int64_t, uint32_t> tiles;
    const std::vector<int64_t> all = values();
    for (uint32_t tile = 0; tile < all.size(); ++tile) tiles[all[tile]] = tile;
    return tiles;
}

}  // namespace kesp::tool
