#pragma once
// Sub-layers: creating them, following their layer's size, and writing and reading cell
// values. A cell's slot is 2^slotShift bytes; a write stores the first bytes of the value,
// never more than the slot or the value's own four bytes hold. One cell's read and write are
// inline, a load or store of fixed size for each width a cell stores: games make them for
// many cells a frame.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "model/random_generator.h"
#include "model/sub_layer.h"

namespace kesp {

// A sub-layer with no cells, from the requested cell size (any 32-bit value).
SubLayer makeSubLayer(int32_t requestedCellSize, uint32_t defaultValue);

inline uint32_t slotBytes(const SubLayer& s) { return 1u << s.slotShift; }
// Byte size of the sub-layer's cells; 0 without storage. It cannot overflow: storage is
// only allocated after gridByteSize has found its size to fit in size_t.
size_t cellGridBytes(const SubLayer& s);
// How many bytes of a 32-bit value one cell stores: the cell size, at most the slot and 4.
inline uint32_t storedValueBytes(const SubLayer& s) {
    const uint32_t cell = s.cellSize, slot = slotBytes(s);
    const uint32_t bytes = cell < slot ? cell : slot;
    return bytes < 4 ? bytes : 4;
}

// Two steps of a resize, so that a layer can get all the memory it needs before it changes
// anything: reserve grows the storage to hold width x height cells (false, with nothing the
// sub-layer holds changed, when the size does not fit in memory); relayout then rearranges
// the cells, giving new ones the default value, and trims the storage. Width and height
// must not be 0.
bool reserveSubLayerCells(SubLayer& s, uint32_t width, uint32_t height);
void relayoutSubLayer(SubLayer& s, uint32_t width, uint32_t height);
void freeSubLayerCells(SubLayer& s);  // leaves 0 x 0 without storage

// Gives a sub-layer without storage width x height cells left unwritten: the caller writes
// them from the front and then calls completeSubLayerCells. False (unchanged) when the size
// does not fit in memory; a zero width or height leaves it without cells.
bool sizeSubLayerUnwritten(SubLayer& s, uint32_t width, uint32_t height);
// Makes every cell byte from writtenBytes on hold what a new cell holds (the default).
void completeSubLayerCells(SubLayer& s, size_t writtenBytes);

// Resizes one sub-layer; false (and unchanged) when the storage cannot be had.
bool resizeSubLayer(SubLayer& s, uint32_t width, uint32_t height);

namespace cell_access {

inline uint8_t* at(const SubLayer& s, uint32_t x, uint32_t y) {
    return s.cells + ((static_cast<size_t>(y) * s.width + x) << s.slotShift);
}

template <class T>
T load(const uint8_t* cell) {
    T value;
    std::memcpy(&value, cell, sizeof value);
    return value;
}

template <class T>
void store(uint8_t* cell, T value) {
    std::memcpy(cell, &value, sizeof value);
}

}  // namespace cell_access

// Writes value into cell (x, y) when it lies inside; returns whether it did.
inline bool setSubLayerValue(SubLayer& s, uint32_t x, uint32_t y, uint32_t value) {
    if (!s.cells || x >= s.width || y >= s.height) return false;
    uint8_t* cell = cell_access::at(s, x, y);
    switch (storedValueBytes(s)) {
        case 4: cell_access::store(cell, value); break;
        case 2: cell_access::store(cell, static_cast<uint16_t>(value)); break;
        case 1: *cell = static_cast<uint8_t>(value); break;
        case 3:  // cells of odd sizes
            cell_access::store(cell, static_cast<uint16_t>(value));
            cell[2] = static_cast<uint8_t>(value >> 16);
            break;
        default: break;
    }
    return true;
}
void fillSubLayer(SubLayer& s, uint32_t value);
// Every cell takes minimum + (draw rem range); draws run column by column, top to bottom.
void randomizeSubLayer(SubLayer& s, int32_t minimum, int32_t maximum, RandomGenerator& random);

// Reads of cell (x, y), which must lie inside.
inline uint8_t subLayerByte(const SubLayer& s, uint32_t x, uint32_t y) { return *cell_access::at(s, x, y); }

inline uint32_t subLayerInt(const SubLayer& s, uint32_t x, uint32_t y) {
    const uint8_t* cell = cell_access::at(s, x, y);
    switch (storedValueBytes(s)) {
        case 4: return cell_access::load<uint32_t>(cell);
        case 2: return cell_access::load<uint16_t>(cell);
        case 1: return *cell;
        case 3: return cell_access::load<uint16_t>(cell) | uint32_t{cell[2]} << 16;  // cells of odd sizes
        default: return 0;
    }
}

// The four bytes from the start of the cell; bytes past the storage read as 0.
float narrowSubLayerFloat(const SubLayer& s, uint32_t x, uint32_t y);  // slots of 1 and 2 bytes
inline float subLayerFloat(const SubLayer& s, uint32_t x, uint32_t y) {
    return s.slotShift >= 2 ? cell_access::load<float>(cell_access::at(s, x, y)) : narrowSubLayerFloat(s, x, y);
}

}  // namespace kesp
