/*
 * Reads the layers from raw memory and compares them with what the host's expressions return.
 * readLayers copies the record fields but keeps pointers into the map's own grids, so its result
 * holds only while the map is left unchanged. readerDisagreement goes from the layer count through
 * the layer fields to tiles and sub-layer cells and stops at the first difference. The count comes
 * first because later expressions are asked by layer index.
 */
#include "tests/host/reference_reader.h"

#include "frame/declarations/ace_ids.h"

namespace kesp::test {

std::vector<ReadLayer> readLayers(const void* map) {
    const auto* array = readAt<const uint8_t*>(map, 412);
    // First and last lie 4 bytes apart, so these positions hold for 4-byte pointers only.
    const auto* first = readAt<const uint8_t*>(array, 0);
    const auto* last = readAt<const uint8_t*>(array, 4);
    std::vector<ReadLayer> layers;
    // The loop ends only on equality, so the span must be a whole number of 68-byte records; equal
    // pointers, null ones included, give no layers.
    for (const uint8_t* p = first; p != last; p += 68) {
        ReadLayer l{p, readAt<const uint8_t*>(p, 0), readAt<uint32_t>(p, 4), readAt<uint32_t>(p, 8),
                    readAt<int32_t>(p, 12), readAt<int32_t>(p, 16), readAt<float>(p, 20), readAt<uint8_t>(p, 28),
                    readAt<uint8_t>(p, 36), readAt<uint8_t>(p, 37), readAt<uint16_t>(p, 38), {}};
        const auto* subFirst = readAt<const uint8_t*>(p, 56);
        const auto* subLast = readAt<const uint8_t*>(p, 60);
        for (const uint8_t* s = subFirst; s != subLast; s += 24)
            l.subLayers.push_back({readAt<uint32_t>(s, 0), readAt<uint32_t>(s, 16), readAt<uint32_t>(s, 20),
                                   readAt<int8_t>(s, 4), readAt<const uint8_t*>(s, 12)});
        layers.push_back(l);
    }
    return layers;
}

namespace {

// The cells compared in a width x height grid.
std::vector<std::pair<uint32_t, uint32_t>> comparedCells(uint32_t width, uint32_t height, uint32_t wholeGridCells) {
    std::vector<std::pair<uint32_t, uint32_t>> cells;
    // Multiplied in 64 bits, as 65536 x 65536 would wrap to 0 in 32 bits and pass for a small
    // grid. A grid with a zero size also returns here, with no cells, so the width - 1 and height
    // - 1 below cannot wrap.
    if (uint64_t{width} * height <= wholeGridCells) {
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) cells.emplace_back(x, y);
        return cells;
    }
    cells = {{0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1}};
    // Fifteen points at i sixteenths of each side: in a 320 x 160 grid, i = 1 gives 20,10 and i =
    // 15 gives 300,150. Rounding down keeps them inside the grid; in a narrow one some cells
    // repeat, which costs only time.
    for (uint32_t i = 1; i < 16; ++i)
        cells.emplace_back(static_cast<uint32_t>(uint64_t{width} * i / 16), static_cast<uint32_t>(uint64_t{height} * i / 16));
    return cells;
}

}  // namespace

std::string readerDisagreement(SimHost& host, uint32_t wholeGridCells) {
    auto value = [&](int id, std::vector<Param> params = {}) { return host.expression(id, std::move(params)).raw; };
    const std::vector<ReadLayer> layers = readLayers(host.map());
    if (static_cast<int32_t>(layers.size()) != value(expression::kLayerCount)) return "layer count";
    const auto* current = readAt<const uint8_t*>(host.map(), 404);
    // The byte distance over the record size is the index: a record 136 bytes after the first is
    // layer 2. A null pointer must be reported as -1. front() needs a layer to exist, so a
    // non-null pointer is taken to mean that one does.
    const int32_t currentIndex = current ? static_cast<int32_t>((current - layers.front().record) / 68) : -1;
    if (currentIndex != value(expression::kCurrentLayer)) return "current layer";
    for (int32_t i = 0; i < static_cast<int32_t>(layers.size()); ++i) {
        const ReadLayer& l = layers[static_cast<size_t>(i)];
        const std::string at = "layer " + std::to_string(i) + ": ";
        if (static_cast<int32_t>(l.width) != value(expression::kLayerWidth, {I(i)})) return at + "width";
        if (static_cast<int32_t>(l.height) != value(expression::kLayerHeight, {I(i)})) return at + "height";
        if (l.offsetX != value(expression::kLayerOffsetX, {I(i)})) return at + "offset x";
        if (l.offsetY != value(expression::kLayerOffsetY, {I(i)})) return at + "offset y";
        const float scrollX = host.expression(expression::kLayerScrollX, {I(i)}).asFloat();
        // Compared bit for bit, so that equal NaN patterns agree and 0.0 differs from -0.0.
        if (std::memcmp(&l.scrollX, &scrollX, sizeof scrollX) != 0) return at + "scroll x";
        if (l.wrapX != value(expression::kLayerWrapX, {I(i)})) return at + "wrap x";
        if (l.tilesetIndex != value(expression::kLayerTileset, {I(i)})) return at + "tileset";
        if (l.collisionTilesetIndex != value(expression::kLayerCollTileset, {I(i)})) return at + "collision tileset";
        if (l.tileWidth != value(expression::kLayerTileWidth, {I(i)})) return at + "tile width";
        for (auto [x, y] : comparedCells(l.width, l.height, wholeGridCells)) {
            const size_t cell = (x + size_t{y} * l.width) * 2;
            // A tile takes two bytes, the low one first: 5 and 2 make 5 + 256 * 2 = 517.
            const int32_t id = l.tiles[cell] + 256 * l.tiles[cell + 1];
            if (id != value(expression::kLayerTileId, {I(i), I(static_cast<int32_t>(x)), I(static_cast<int32_t>(y))}))
                return at + "tile " + std::to_string(x) + "," + std::to_string(y);
        }
        if (static_cast<int32_t>(l.subLayers.size()) != value(expression::kSubLayerCount, {I(i)}))
            return at + "sub-layer count";
        for (int32_t s = 0; s < static_cast<int32_t>(l.subLayers.size()); ++s) {
            const ReadSubLayer& sub = l.subLayers[static_cast<size_t>(s)];
            const std::string subAt = at + "sub-layer " + std::to_string(s) + ": ";
            // The size is held against the layer's own record, whose width and height have already
            // been matched with the expressions.
            if (sub.width != l.width || sub.height != l.height) return subAt + "size";
            if (sub.cellSize != value(expression::kSubLayerCellSize, {I(i), I(s)})) return subAt + "cell size";
            for (auto [x, y] : comparedCells(sub.width, sub.height, wholeGridCells)) {
                // The shift turns a cell number into a byte offset: with slotShift 2 and width 10,
                // cell 3,1 is number 13 and starts at byte 52.
                const uint8_t* cell = sub.cells + ((x + size_t{y} * sub.width) << sub.slotShift);
                const std::vector<Param> where = {I(i), I(s), I(static_cast<int32_t>(x)), I(static_cast<int32_t>(y))};
                // Only the first byte of the slot is compared, however wide the slot is.
                if (cell[0] != value(expression::kSubLayerByteVal, where))
                    return subAt + "cell " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return {};
}

}  // namespace kesp::test
