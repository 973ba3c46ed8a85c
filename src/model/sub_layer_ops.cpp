/*
 * Creates sub-layers and resizes, fills and randomises their cells. A resize first grows the
 * storage while width and height still describe the old layout, then rearranges the cells and
 * records the new size, so a failed allocation leaves the contents as they were. The other path
 * sizes empty storage, lets the caller write from the front and completes the rest. Both give new
 * cells their default through one writer.
 */
#include "model/sub_layer_ops.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "model/grid_completion.h"
#include "model/grid_relayout.h"
#include "model/grid_size.h"
#include "model/grid_storage.h"

namespace kesp {
namespace {

constexpr uint32_t kLargestSlotShift = 3;
static_assert((size_t{1} << kLargestSlotShift) <= kLargestCompletedCellBytes);

size_t cellCount(const SubLayer& s) { return static_cast<size_t>(s.width) * s.height; }

size_t cellOffset(const SubLayer& s, uint32_t x, uint32_t y) {
    return (static_cast<size_t>(y) * s.width + x) << s.slotShift;
}

// Writes the first `bytes` bytes of value (little-endian) at the start of `count` slots.
template <size_t Slot, size_t Bytes>
void writeSlots(uint8_t* cells, size_t count, uint32_t value) {
    uint8_t image[Bytes];
    std::memcpy(image, &value, Bytes);
    for (size_t i = 0; i < count; ++i) std::memcpy(cells + i * Slot, image, Bytes);
}

void writeValueToSlots(uint8_t* cells, size_t count, uint32_t slot, uint32_t bytes, uint32_t value) {
    // bytes stays below 8, so each pair of slot and byte count has its own key: slot 8 with 4
    // bytes gives 68.
    switch (slot * 8 + bytes) {
        case 1 * 8 + 1: std::memset(cells, static_cast<uint8_t>(value), count); break;
        case 2 * 8 + 2: writeSlots<2, 2>(cells, count, value); break;
        case 4 * 8 + 4: writeSlots<4, 4>(cells, count, value); break;
        case 8 * 8 + 4: writeSlots<8, 4>(cells, count, value); break;
        // A requested size of 258 lands here, with slot 8 but cell size 2. A cell size of 0 copies
        // nothing.
        default:  // cell sizes other than 1, 2 and 4
            for (size_t i = 0; i < count; ++i) std::memcpy(cells + i * slot, &value, bytes);
    }
}

}  // namespace

SubLayer makeSubLayer(int32_t requestedCellSize, uint32_t defaultValue) {
    SubLayer s{};
    // The unsigned cast turns -1 into a huge shift, cut to 3, so its slots have 8 bytes; a request
    // of 3 gives shift 1, a 2-byte slot.
    const uint32_t shift = static_cast<uint32_t>(requestedCellSize) >> 1;
    s.slotShift = std::min(shift, kLargestSlotShift);
    s.cellSize = static_cast<uint8_t>(requestedCellSize);
    s.defaultValue = defaultValue;
    return s;
}

size_t cellGridBytes(const SubLayer& s) { return s.cells ? cellCount(s) << s.slotShift : 0; }


namespace {

// New cells: a 1-byte slot holds the default's low byte whatever the cell size; wider slots
// hold the bytes a write would store, the rest of the slot zero.
void writeNewCells(const SubLayer& s, uint8_t* cells, size_t count) {
    const uint32_t slot = slotBytes(s);
    const uint32_t imageBytes = slot == 1 ? 1 : storedValueBytes(s);
    // Cleared first because the value write skips the upper bytes: an 8-byte slot gets 4 default
    // bytes and 4 zeros.
    if (imageBytes < slot) std::memset(cells, 0, count * slot);
    writeValueToSlots(cells, count, slot, imageBytes, s.defaultValue);
}

}  // namespace

bool reserveSubLayerCells(SubLayer& s, uint32_t width, uint32_t height) {
    size_t bytes;
    if (s.slotShift > kLargestSlotShift || !gridByteSize(width, height, s.slotShift, bytes)) return false;
    return growGridStorage(s.cells, cellGridBytes(s), bytes);
}

void relayoutSubLayer(SubLayer& s, uint32_t width, uint32_t height) {
    // Must be measured before width and height change; 0 means there were no old cells, so the
    // whole grid counts as new.
    const size_t oldBytes = cellGridBytes(s);
    const bool hadCells = oldBytes != 0;
    relayoutGrid(s.cells, hadCells ? s.width : 0, hadCells ? s.height : 0, width, height, slotBytes(s),
                 [&](uint8_t* cells, size_t count) { writeNewCells(s, cells, count); });
    const size_t newBytes = (static_cast<size_t>(width) * height) << s.slotShift;
    trimGridStorage(s.cells, oldBytes, newBytes);
    s.width = width;
    s.height = height;
}

// Moves no cells, so cells already stored would be misread under the new width.
bool sizeSubLayerUnwritten(SubLayer& s, uint32_t width, uint32_t height) {
    if (width == 0 || height == 0) return true;
    if (!reserveSubLayerCells(s, width, height)) return false;
    s.width = width;
    s.height = height;
    return true;
}

void completeSubLayerCells(SubLayer& s, size_t writtenBytes) {
    if (!s.cells) return;
    completeGrid(s.cells, cellCount(s), slotBytes(s), writtenBytes,
                 [&](uint8_t* cells, size_t count) { writeNewCells(s, cells, count); });
}

void freeSubLayerCells(SubLayer& s) {
    std::free(s.cells);
    s.cells = nullptr;
    s.width = 0;
    s.height = 0;
}

bool resizeSubLayer(SubLayer& s, uint32_t width, uint32_t height) {
    if (width == s.width && height == s.height) return true;
    if (width == 0 || height == 0) {
        freeSubLayerCells(s);
        return true;
    }
    if (!reserveSubLayerCells(s, width, height)) return false;
    relayoutSubLayer(s, width, height);
    return true;
}

// Slot bytes above the stored ones keep what they held, unlike in new cells.
void fillSubLayer(SubLayer& s, uint32_t value) {
    if (!s.cells) return;
    writeValueToSlots(s.cells, cellCount(s), slotBytes(s), storedValueBytes(s), value);
}

void randomizeSubLayer(SubLayer& s, int32_t minimum, int32_t maximum, RandomGenerator& random) {
    // Unsigned arithmetic lets extreme bounds wrap instead of overflowing; minimum 5 with maximum
    // 3 gives span -1, range 1 and the value 5 for each cell.
    const int32_t span = static_cast<int32_t>(static_cast<uint32_t>(maximum) - static_cast<uint32_t>(minimum) + 1u);
    const uint32_t range = span < 1 ? 1u : static_cast<uint32_t>(span);
    if (!s.cells) return;
    // Draw n (counting column by column, top to bottom) goes to cell (n / height, n % height).
    // Rows are walked in memory order: along a row the state jumps `height` draws per cell.
    const RandomJump alongRow = RandomJump::over(s.height);
    const uint32_t bytes = storedValueBytes(s);
    const uint32_t slot = slotBytes(s);
    uint32_t rowState = random.state;
    for (uint32_t y = 0; y < s.height; ++y) {
        // Each row starts one draw after the row above: with height 3, row 1 takes draws 1, 4, 7
        // and so on, counted from 0.
        rowState = rowState * RandomGenerator::kMultiplier + RandomGenerator::kIncrement;
        uint8_t* cell = s.cells + cellOffset(s, 0, y);
        uint32_t state = rowState;
        for (uint32_t x = 0; x < s.width; ++x, cell += slot) {
            const uint32_t value = static_cast<uint32_t>(minimum) + RandomGenerator::drawOf(state) % range;
            std::memcpy(cell, &value, bytes);
            state = alongRow.apply(state);
        }
    }
    // Leaves the generator where that many single draws would, so later draws continue the
    // sequence; without cells it does not move.
    random.state = RandomJump::over(static_cast<uint64_t>(s.width) * s.height).apply(random.state);
}

float narrowSubLayerFloat(const SubLayer& s, uint32_t x, uint32_t y) {
    const size_t offset = cellOffset(s, x, y);
    // The read can run into the following cells: in a 3 x 1 grid of 1-byte slots, x = 1 has 2
    // bytes left, and the other two stay 0.
    const size_t available = (cellCount(s) << s.slotShift) - offset;
    uint8_t bytes[4] = {0, 0, 0, 0};
    std::memcpy(bytes, s.cells + offset, std::min<size_t>(available, sizeof bytes));
    float value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

}  // namespace kesp
