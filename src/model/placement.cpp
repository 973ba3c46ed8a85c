#include "model/placement.h"

#include <cstring>

#include "model/cursor_clip.h"
#include "model/layer_grid.h"

namespace kesp {
namespace {

// The selection runs from first to last (signed: last may lie before first). The wrap and
// random rules take an index modulo the selection's signed width last - first + 1; a width
// of 0 (last = first - 1) would divide by zero, and then they give the first byte, as a
// one-byte selection does, with no draw.
int32_t selectionSpan(uint8_t first, uint8_t last) { return last - first + 1; }

uint8_t byteAtModulo(uint8_t first, int32_t span, uint32_t index) {
    if (span == 0) return first;
    return static_cast<uint8_t>(first + static_cast<int32_t>(index % static_cast<uint32_t>(span < 0 ? -span : span)));
}

bool drawsFromGenerator(uint8_t first, uint8_t last, uint8_t pattern) {
    return pattern == kPatternRandom && first != last && selectionSpan(first, last) != 0;
}

// Bytes of one axis that take no random draw.
uint8_t fixedPatternByte(uint8_t first, uint8_t last, uint8_t pattern, uint32_t i, uint32_t lastIndex) {
    if (first == last) return first;
    switch (pattern) {
        case kPatternRepeat: return static_cast<int64_t>(first) + i <= last ? static_cast<uint8_t>(first + i) : last;
        case kPatternBox:
            if (i == 0) return first;
            return static_cast<uint8_t>(i == lastIndex ? first + 2 : first + 1);
        default: return byteAtModulo(first, selectionSpan(first, last), i);  // wrap, or random without a draw
    }
}

uint8_t randomPatternByte(uint8_t first, uint8_t last, uint32_t draw) {
    return byteAtModulo(first, selectionSpan(first, last), draw);
}

Tile* rowStart(Layer& layer, uint32_t x, uint32_t y) {
    return layer.tiles + static_cast<size_t>(y) * layer.width + x;
}

// No random draws: the column byte depends on the column alone and the row byte on the
// row alone. A row is built once per distinct row byte (at most 256 of them); every other
// row with that byte is a copy of it.
void placeFixed(Layer& layer, const TileCursor& c, const CellRect& r) {
    const uint32_t lastColumn = r.columns - 1, lastRow = r.rows - 1;
    const size_t rowBytes = size_t{r.columns} * sizeof(Tile);
    Tile* first = rowStart(layer, r.x, r.y);
    const uint8_t firstRowByte = fixedPatternByte(c.selTop, c.selBottom, c.patternY, 0, lastRow);
    for (uint32_t i = 0; i < r.columns; ++i)
        first[i] = Tile{fixedPatternByte(c.selLeft, c.selRight, c.patternX, i, lastColumn), firstRowByte};
    const Tile* builtRow[256] = {};
    builtRow[firstRowByte] = first;
    for (uint32_t j = 1; j < r.rows; ++j) {
        const uint8_t rowByte = fixedPatternByte(c.selTop, c.selBottom, c.patternY, j, lastRow);
        Tile* row = rowStart(layer, r.x, r.y + j);
        if (builtRow[rowByte]) {
            std::memcpy(row, builtRow[rowByte], rowBytes);
            continue;
        }
        for (uint32_t i = 0; i < r.columns; ++i) row[i] = Tile{first[i].column, rowByte};
        builtRow[rowByte] = row;
    }
}

// Random draws are taken column by column, top to bottom, the column's draw before the
// row's within a cell. Rows are walked in memory order instead: each cell's generator
// state is reached by jumping over the draws of the cells between.
void placeWithDraws(Layer& layer, const TileCursor& c, const CellRect& r, RandomGenerator& random) {
    const bool columnDraws = drawsFromGenerator(c.selLeft, c.selRight, c.patternX);
    const bool rowDraws = drawsFromGenerator(c.selTop, c.selBottom, c.patternY);
    const uint32_t drawsPerCell = uint32_t{columnDraws} + uint32_t{rowDraws};
    const uint32_t lastColumn = r.columns - 1, lastRow = r.rows - 1;
    const RandomJump nextColumn = RandomJump::over(static_cast<uint64_t>(r.rows) * drawsPerCell);
    const RandomJump nextRow = RandomJump::over(drawsPerCell);
    uint32_t rowState = random.state;
    for (uint32_t j = 0; j < r.rows; ++j, rowState = nextRow.apply(rowState)) {
        const uint8_t fixedRowByte = fixedPatternByte(c.selTop, c.selBottom, c.patternY, j, lastRow);
        Tile* row = rowStart(layer, r.x, r.y + j);
        uint32_t cellState = rowState;
        for (uint32_t i = 0; i < r.columns; ++i, cellState = nextColumn.apply(cellState)) {
            RandomGenerator cell{cellState};
            const uint8_t column = columnDraws ? randomPatternByte(c.selLeft, c.selRight, cell.next())
                                               : fixedPatternByte(c.selLeft, c.selRight, c.patternX, i, lastColumn);
            const uint8_t rowByte = rowDraws ? randomPatternByte(c.selTop, c.selBottom, cell.next()) : fixedRowByte;
            row[i] = Tile{column, rowByte};
        }
    }
    random.state =
        RandomJump::over(static_cast<uint64_t>(r.columns) * r.rows * drawsPerCell).apply(random.state);
}

}  // namespace

bool placeTiles(Layer& layer, const TileCursor& c, int32_t px, int32_t py, RandomGenerator& random) {
    if (!layerHasCells(layer)) return false;
    if (c.width == 1 && c.height == 1) {
        // A single cell takes the selection's left column and bottom row, with no pattern.
        if (Tile* tile = layerTileAt(layer, px, py)) *tile = Tile{c.selLeft, c.selBottom};
        return true;
    }
    CellRect r;
    if (!clipToLayer(px, py, c.width, c.height, layer.width, layer.height, r)) return false;
    if (r.columns == 0 || r.rows == 0) return true;
    const bool draws = drawsFromGenerator(c.selLeft, c.selRight, c.patternX) ||
                       drawsFromGenerator(c.selTop, c.selBottom, c.patternY);
    if (draws)
        placeWithDraws(layer, c, r, random);
    else
        placeFixed(layer, c, r);
    return true;
}

}  // namespace kesp
