#pragma once
// What reading one Tiled map may take. A Tiled file can declare any size and nest groups
// without end, and zlib data can inflate a thousandfold, so every layer's cells are taken
// from a budget before they are decoded: the product's own budget for a map file of the
// same size, and never more than a 32-bit game can hold. Groups nest at most
// kMaxGroupDepth deep, which also bounds the readers' recursion. A bound that is hit ends
// the read with one line naming it.
#include <cstdint>
#include <string>

#include "mapfile/layer_loading.h"

namespace kesp::tool {

// Deeper than any map a person draws; far from what the readers' stack can take.
constexpr uint32_t kMaxGroupDepth = 100;
// The grids of a map the game can load: a 32-bit process addresses 2 GiB in all, and the
// tool holds a Tiled map's tile numbers (twice the game's bytes) beside the map it makes.
constexpr uint64_t kMaxMapGridBytes = uint64_t{512} << 20;

class TiledReadBounds {
public:
    explicit TiledReadBounds(uint64_t fileBytes);
    // Checks the cells that all the map's tile layers declare, before any is decoded, so
    // that a map too large ends before the work and not after it.
    void checkDeclared(uint64_t cells) const;
    // Takes the cells of a grid about to be decoded or placed; throws ToolError naming
    // the bound when the map would hold more.
    void takeCells(uint64_t cells, const std::string& what);
    // Throws ToolError when a group at `depth` (1 for a group at the top) nests too deep.
    static void enterGroup(uint32_t depth);
    // Adds a layer's or chunk's cells to a sum of declared cells, saturating.
    static uint64_t addCells(uint64_t sum, uint64_t width, uint64_t height);

private:
    uint64_t fileBytes_;
    GridBudget product_;
    uint64_t left_ = kMaxMapGridBytes;
};

}  // namespace kesp::tool
