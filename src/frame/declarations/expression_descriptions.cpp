// What each expression does and returns, in id order, for the help file. Built only into
// the documentation generator and its test, never into Kesp.dll.
#include <iterator>

#include "frame/ace_description.h"

namespace kesp {

namespace {

// Parameter 0 of every expression that asks about a layer, whether it goes on to a cell, a
// sub-layer or neither.
constexpr ParamDescription kLayer{0, "Layer index, from 0."};
// Shares index 0 with kLayer and kPropertyName. An entry may use only one of the three, or
// descriptionFaults reports parameter 0 as described twice.
constexpr ParamDescription kTileset{0, "Tileset index, from 0."};
// Index 1 holds only where the column directly follows the layer, as in LayerTile. Expressions
// that take a sub-layer use kSubTileX instead.
constexpr ParamDescription kTileX{1, "Column of the cell, from 0."};
// Goes with kTileX, as the last of the three parameters layer, column and row.
constexpr ParamDescription kTileY{2, "Row of the cell, from 0."};
// Takes index 1, which moves the column and row one place on in the sub-layer expressions.
constexpr ParamDescription kSubLayer{1, "Sub-layer index of that layer, from 0."};
// Has the text of kTileX but another index. With kTileX and kTileY in a sub-layer entry, parameter
// 1 would be described twice and parameter 3 not at all.
constexpr ParamDescription kSubTileX{2, "Column of the cell, from 0."};
// Index 3 is the last parameter of the four-parameter expressions, the longest lists here.
constexpr ParamDescription kSubTileY{3, "Row of the cell, from 0."};
// The three expressions that read a map property by name share this. MapIterProp does not, since
// it takes no parameter and gives the name itself.
constexpr ParamDescription kPropertyName{0, "The property's name, as it was set (case-sensitive)."};

// Each entry carries a text for its result, because descriptionFaults requires one of every
// expression, whatever its type. Entries without a parameter list must belong to expressions
// declared without parameters. The two tile numbers are easily confused: for column 3 and row 7,
// LayerTile gives 3 x 1000 + 7 = 3007, while LayerTileID gives 3 + 256 x 7 = 1795. They also
// differ for an empty tile, -1 against 65535. The condition on the tile number reports 65535 for a
// missing layer or cell as well, where the expression gives -1, so the two texts must not be
// copied from each other.
constexpr AceDescription kDescriptions[] = {
    describeExpression(expression::kTilesetWidth, "The width of a tileset's image.", "Width in pixels; 0 for a tileset without an image or one that does not exist.", {kTileset}),
    describeExpression(expression::kTilesetHeight, "The height of a tileset's image.", "Height in pixels; 0 for a tileset without an image or one that does not exist.", {kTileset}),
    describeExpression(expression::kLayerWidth, "The width of a layer.", "Width in tiles; 0 for a layer that does not exist.", {kLayer}),
    describeExpression(expression::kLayerHeight, "The height of a layer.", "Height in tiles; 0 for a layer that does not exist.", {kLayer}),
    describeExpression(expression::kLayerWrapX, "Whether a layer repeats horizontally.", "1 when it wraps, else 0 (also for a layer that does not exist).", {kLayer}),
    describeExpression(expression::kLayerWrapY, "Whether a layer repeats vertically.", "1 when it wraps, else 0 (also for a layer that does not exist).", {kLayer}),
    describeExpression(expression::kLayerOffsetX, "A layer's horizontal offset.", "Offset in pixels; 0 for a layer that does not exist.", {kLayer}),
    describeExpression(expression::kLayerOffsetY, "A layer's vertical offset.", "Offset in pixels; 0 for a layer that does not exist.", {kLayer}),
    describeExpression(expression::kLayerScrollX, "A layer's horizontal scroll speed.", "A decimal number, 1.0 being normal; 0.0 for a layer that does not exist.", {kLayer}),
    describeExpression(expression::kLayerScrollY, "A layer's vertical scroll speed.", "A decimal number, 1.0 being normal; 0.0 for a layer that does not exist.", {kLayer}),
    describeExpression(expression::kLayerTileWidth, "The width of a layer's tiles.", "Width in pixels; 0 for a layer that does not exist.", {kLayer}),
    describeExpression(expression::kLayerTileHeight, "The height of a layer's tiles.", "Height in pixels; 0 for a layer that does not exist.", {kLayer}),
    describeExpression(expression::kLayerTilesetX, "The tileset column of one tile of a layer.", "Column 0 to 254; -1 for no tile, a layer that does not exist or a cell outside it.", {kLayer, kTileX, kTileY}),
    describeExpression(expression::kLayerTilesetY, "The tileset row of one tile of a layer.", "Row 0 to 254; -1 for no tile, a layer that does not exist or a cell outside it.", {kLayer, kTileX, kTileY}),
    describeExpression(expression::kLayerTile, "One tile of a layer as a number that reads in decimal: column x 1000 + row.", "Column x 1000 + row (tile (3, 7) gives 3007); -1 for an empty tile, a layer that does not exist or a cell outside it.", {kLayer, kTileX, kTileY}),
    describeExpression(expression::kLayerCount, "The number of layers.", "The count, 0 or more."),
    describeExpression(expression::kTilesetCount, "The number of tilesets.", "The count, 0 or more."),
    describeExpression(expression::kLayerTileId, "One tile of a layer as one number, column + 256 x row, the number the tile conditions compare.", "Column + 256 x row; 65535 for an empty tile; -1 for a layer that does not exist or a cell outside it.", {kLayer, kTileX, kTileY}),
    describeExpression(expression::kTilesetAbsPath, "The path a tileset's image was loaded from.", "The path as stored: after a map is loaded, the full path its image was found at. Empty for a tileset without an image or one that does not exist.", {kTileset}),
    describeExpression(expression::kMapIntProp, "A map property as a whole number.", "The number; a decimal property cut toward zero; a text property read as a whole number (0 when it starts with none); 0 when there is no such property.", {kPropertyName}),
    describeExpression(expression::kMapFloatProp, "A map property as a decimal number.", "The number; a whole-number property converted; a text property read as a decimal number (0.0 when it starts with none); 0.0 when there is no such property.", {kPropertyName}),
    describeExpression(expression::kMapStrProp, "A map property as a text.", "The text; a whole number written in decimal; a decimal number with six decimals (1.5 gives 1.500000); the empty text when there is no such property.", {kPropertyName}),
    describeExpression(expression::kMapIterProp, "The name of the map property whose [[condition:4]] events are running.", "The name; the empty text outside those events."),
    describeExpression(expression::kSubLayerByteVal, "The first byte of a sub-layer cell.", "0 to 255; 0 for a layer, sub-layer or cell that does not exist.", {kLayer, kSubLayer, kSubTileX, kSubTileY}),
    describeExpression(expression::kSubLayerIntVal, "A sub-layer cell as a whole number.", "0 to 255 for one-byte cells, 0 to 65535 for two-byte cells, the whole 32-bit number (negative too) for four-byte cells; 0 for a layer, sub-layer or cell that does not exist.", {kLayer, kSubLayer, kSubTileX, kSubTileY}),
    describeExpression(expression::kSubLayerFloatVal, "A sub-layer cell as a decimal number (four-byte cells written with a decimal number).", "The decimal number; 0.0 for a layer, sub-layer or cell that does not exist.", {kLayer, kSubLayer, kSubTileX, kSubTileY}),
    describeExpression(expression::kSubLayerCount, "The number of sub-layers of a layer.", "The count; 0 for a layer that does not exist.", {kLayer}),
    describeExpression(expression::kSubLayerCellSize, "The cell size of a sub-layer.", "1, 2 or 4 bytes; 0 for a layer or sub-layer that does not exist.", {kLayer, {1, "Sub-layer index of that layer, from 0."}}),
    describeExpression(expression::kCursorX, "The column of the cursor rectangle's top-left corner.", "The column; may be negative or beyond the layer."),
    describeExpression(expression::kCursorY, "The row of the cursor rectangle's top-left corner.", "The row; may be negative or beyond the layer."),
    describeExpression(expression::kCursorWidth, "The width of the cursor rectangle.", "Width in tiles."),
    describeExpression(expression::kCursorHeight, "The height of the cursor rectangle.", "Height in tiles."),
    describeExpression(expression::kLayerTileset, "The tileset a layer draws from.", "Tileset index 0 to 255; -1 for a layer that does not exist.", {kLayer}),
    describeExpression(expression::kLayerCollTileset, "A layer's collision tileset.", "Tileset index 0 to 254, 255 meaning the layer's own tileset; -1 for a layer that does not exist.", {kLayer}),
    describeExpression(expression::kCurrentLayer, "The index of the current layer.", "The index; -1 when there is no current layer."),
    describeExpression(expression::kCurrentTileset, "The index of the current tileset.", "The index; -1 when there is no current tileset."),
};

}  // namespace

// The span takes its length from the array, so adding an entry needs no count changed. Nothing at
// compile time holds this table to the declarations; descriptionFaults does that when it runs,
// matching entries by id and not by position. The array has static storage, so the span stays
// valid for the whole run although the array's name is private to this source file.
const std::span<const AceDescription> kExpressionDescriptions{kDescriptions};

}  // namespace kesp
