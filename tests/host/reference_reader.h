#pragma once
// A viewport built separately knows the map object only by byte positions: the current
// layer at 404, the layer array record at 412, the 68-byte layer records and the 24-byte
// sub-layer records. This reader uses those positions alone; what it reads must agree with
// what the expressions report.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/host/sim_host.h"

namespace kesp::test {

template <class T>
T readAt(const void* base, size_t position) {
    T value;
    std::memcpy(&value, static_cast<const uint8_t*>(base) + position, sizeof value);
    return value;
}

struct ReadSubLayer {
    uint32_t slotShift, width, height;
    int8_t cellSize;
    const uint8_t* cells;
};

struct ReadLayer {
    const uint8_t* record;
    const uint8_t* tiles;
    uint32_t width, height;
    int32_t offsetX, offsetY;
    float scrollX;
    uint8_t wrapX, tilesetIndex, collisionTilesetIndex;
    uint16_t tileWidth;
    std::vector<ReadSubLayer> subLayers;
};

std::vector<ReadLayer> readLayers(const void* map);

// Where the reader and the expressions of the host's map object disagree, described, or an
// empty text when they agree. Every cell of a grid of up to wholeGridCells cells is
// compared; of larger grids, the corners and a diagonal.
std::string readerDisagreement(SimHost& host, uint32_t wholeGridCells = 256);

}  // namespace kesp::test
