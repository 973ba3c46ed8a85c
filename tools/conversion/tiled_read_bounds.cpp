/*
 * Charges each grid's cells, as tile bytes, against two budgets: one made from the map file's size
 * and one fixed for the whole map. Whatever overdraws either ends in a ToolError. The cells a map
 * declares can be summed first and tried on a copy, before real grids are charged one by one.
 */
#include "tiled_read_bounds.h"

#include <limits>

#include "model/tile.h"
#include "tool_error.h"

namespace kesp::tool {

TiledReadBounds::TiledReadBounds(uint64_t fileBytes)
    : fileBytes_(fileBytes),
      product_(fileBytes > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                                  : static_cast<uint32_t>(fileBytes)) {}

namespace {

// Far above the fixed budget, so takeCells refuses a saturated count.
constexpr uint64_t kSaturated = uint64_t{1} << 44;

uint64_t tileBytes(uint64_t cells) { return cells > (uint64_t{1} << 40) ? kSaturated : cells * sizeof(Tile); }

}  // namespace

void TiledReadBounds::takeCells(uint64_t cells, const std::string& what) {
    const uint64_t bytes = tileBytes(cells);
    if (bytes > left_)
        throw ToolError(what + " would take the map past " + std::to_string(kMaxMapGridBytes >> 20) +
                        " MiB of tiles, more than a game can load");
    // left_ is reduced only once both budgets have accepted the bytes.
    if (!product_.take(bytes))
        throw ToolError(what + " declares more tiles than a map file of " + std::to_string(fileBytes_) +
                        " bytes can hold");
    left_ -= bytes;
}

void TiledReadBounds::checkDeclared(uint64_t cells) const {
    TiledReadBounds trial = *this;
    trial.takeCells(cells, "the map's tile layers (" + std::to_string(cells) + " tiles)");
}

uint64_t TiledReadBounds::addCells(uint64_t sum, uint64_t width, uint64_t height) {
    if (width > UINT32_MAX || height > UINT32_MAX || sum >= kSaturated) return kSaturated;
    const uint64_t cells = width * height;
    // Compared by subtraction, since sum is below the ceiling here and the addition then cannot
    // overflow.
    return cells >= kSaturated - sum ? kSaturated : sum + cells;
}

void TiledReadBounds::enterGroup(uint32_t depth) {
    if (depth > kMaxGroupDepth)
        throw ToolError("group layers nest more than " + std::to_string(kMaxGroupDepth) + " deep");
}

}  // namespace kesp::tool
