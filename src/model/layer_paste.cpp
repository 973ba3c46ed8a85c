#include "model/layer_paste.h"

#include <algorithm>

#include "model/layer_grid.h"

namespace kesp {
namespace {

struct AxisRun {
    int32_t destination;  // first destination column (row)
    int32_t length;       // columns (rows) to copy, from index `skip`
    int32_t skip;         // leading indices whose source lies before the layer
};

// One axis of the paste: a cursor hanging over the near edge is cut there without
// shifting the source, and one lying beyond the far edge still receives the last column.
// Wrap-around 32-bit arithmetic, as the host's integers behave; the source is kept inside.
AxisRun pasteAxis(uint32_t layerSize, int32_t source, int32_t cursorPos, int32_t cursorSize) {
    const uint32_t available = layerSize - static_cast<uint32_t>(source);
    const uint32_t size = std::min(available, static_cast<uint32_t>(cursorSize));
    const int32_t start = std::clamp<int32_t>(cursorPos, 0, static_cast<int32_t>(layerSize) - 1);
    int32_t end = static_cast<int32_t>(static_cast<uint32_t>(cursorPos) + size);
    end = std::max(std::min(end, static_cast<int32_t>(layerSize)), 0);
    AxisRun run{start, end - start, 0};
    // Source indices source + i must lie in 0 .. layerSize - 1.
    const int64_t firstInside = std::max<int64_t>(0, -static_cast<int64_t>(source));
    const int64_t pastInside = static_cast<int64_t>(layerSize) - source;
    run.skip = static_cast<int32_t>(std::min<int64_t>(firstInside, std::max(run.length, 0)));
    run.length = static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(run.length, pastInside), 0));
    return run;
}

}  // namespace

void pasteLayerTiles(Layer& layer, const TileCursor& cursor, int32_t sourceX, int32_t sourceY) {
    if (!layerHasCells(layer)) return;
    const AxisRun columns = pasteAxis(layer.width, sourceX, cursor.x, cursor.width);
    const AxisRun rows = pasteAxis(layer.height, sourceY, cursor.y, cursor.height);
    for (int32_t i = columns.skip; i < columns.length; ++i)
        for (int32_t k = rows.skip; k < rows.length; ++k)
            *layerTileAt(layer, columns.destination + i, rows.destination + k) =
                *layerTileAt(layer, sourceX + i, sourceY + k);
}

}  // namespace kesp
