// Expressions in id order: an entry's position is its id, and each entry names it.
#include <iterator>

#include "frame/ace_declaration.h"
#include "frame/routines/routines.h"

namespace kesp {

using namespace routines;

// The flag must match the kind of result the routine gives: four entries are decimal, three are
// text and the rest whole numbers. The text results also show in the names, which end in "$("
// there. Every display text includes the opening parenthesis, even where no parameter follows.
// Parameter types use the kExprParam codes, because the same numbers mean other things for actions
// and conditions: 1 is a number here but an object there. The order of the parameters fixes the
// indexes that GetExpressionParam answers for and that the descriptions refer to. In
// SubLayerIntVal the sub-layer is 1 and the row 3.
constexpr AceDeclaration kExpressions[] = {
    declareExpression(expression::kTilesetWidth, expTilesetWidth, "TilesetWidth(", kExpressionInt, {{kExprParamNumber, "Tileset index"}}),
    declareExpression(expression::kTilesetHeight, expTilesetHeight, "TilesetHeight(", kExpressionInt, {{kExprParamNumber, "Tileset index"}}),
    declareExpression(expression::kLayerWidth, expLayerWidth, "LayerWidth(", kExpressionInt, {{kExprParamNumber, "Layer index"}}),
    declareExpression(expression::kLayerHeight, expLayerHeight, "LayerHeight(", kExpressionInt, {{kExprParamNumber, "Layer index"}}),
    declareExpression(expression::kLayerWrapX, expLayerWrapX, "LayerWrapX(", kExpressionInt, {{kExprParamNumber, "Layer index"}}),
    declareExpression(expression::kLayerWrapY, expLayerWrapY, "LayerWrapY(", kExpressionInt, {{kExprParamNumber, "Layer index"}}),
    declareExpression(expression::kLayerOffsetX, expLayerOffsetX, "LayerOffsetX(", kExpressionInt, {{kExprParamNumber, "Layer index"}}),
    declareExpression(expression::kLayerOffsetY, expLayerOffsetY, "LayerOffsetY(", kExpressionInt, {{kExprParamNumber, "Layer index"}}),
    declareExpression(expression::kLayerScrollX, expLayerScrollX, "LayerScrollX(", kExpressionFloat, {{kExprParamNumber, "Layer index"}}),
    declareExpression(expression::kLayerScrollY, expLayerScrollY, "LayerScrollY(", kExpressionFloat, {{kExprParamNumber, "Layer index"}}),
    declareExpression(expression::kLayerTileWidth, expLayerTileWidth, "LayerTileWidth(", kExpressionInt, {{kExprParamNumber, "Layer index"}}),
    declareExpression(expression::kLayerTileHeight, expLayerTileHeight, "LayerTileHeight(", kExpressionInt, {{kExprParamNumber, "Layer index"}}),
    declareExpression(expression::kLayerTilesetX, expLayerTilesetX, "LayerTilesetX(", kExpressionInt, {{kExprParamNumber, "Layer index"}, {kExprParamNumber, "Tile X"}, {kExprParamNumber, "Tile Y"}}),
    declareExpression(expression::kLayerTilesetY, expLayerTilesetY, "LayerTilesetY(", kExpressionInt, {{kExprParamNumber, "Layer index"}, {kExprParamNumber, "Tile X"}, {kExprParamNumber, "Tile Y"}}),
    declareExpression(expression::kLayerTile, expLayerTile, "LayerTile(", kExpressionInt, {{kExprParamNumber, "Layer index"}, {kExprParamNumber, "Tile X"}, {kExprParamNumber, "Tile Y"}}),
    declareExpression(expression::kLayerCount, expLayerCount, "LayerCount(", kExpressionInt, {}),
    declareExpression(expression::kTilesetCount, expTilesetCount, "TilesetCount(", kExpressionInt, {}),
    declareExpression(expression::kLayerTileId, expLayerTileId, "LayerTileID(", kExpressionInt, {{kExprParamNumber, "Layer index"}, {kExprParamNumber, "Tile X"}, {kExprParamNumber, "Tile Y"}}),
    declareExpression(expression::kTilesetAbsPath, expTilesetAbsPath, "TilesetAbsPath$(", kExpressionText, {{kExprParamNumber, "Tileset index"}}),
    declareExpression(expression::kMapIntProp, expMapIntProp, "MapIntProp(", kExpressionInt, {{kExprParamText, "Property name"}}),
    declareExpression(expression::kMapFloatProp, expMapFloatProp, "MapFloatProp(", kExpressionFloat, {{kExprParamText, "Property name"}}),
    declareExpression(expression::kMapStrProp, expMapStrProp, "MapStrProp$(", kExpressionText, {{kExprParamText, "Property name"}}),
    declareExpression(expression::kMapIterProp, expMapIterProp, "MapIterProp$(", kExpressionText, {}),
    declareExpression(expression::kSubLayerByteVal, expSubLayerByteVal, "SubLayerByteVal(", kExpressionInt, {{kExprParamNumber, "Layer index"}, {kExprParamNumber, "Sub-layer index"}, {kExprParamNumber, "Tile X"}, {kExprParamNumber, "Tile Y"}}),
    declareExpression(expression::kSubLayerIntVal, expSubLayerIntVal, "SubLayerIntVal(", kExpressionInt, {{kExprParamNumber, "Layer index"}, {kExprParamNumber, "Sub-layer index"}, {kExprParamNumber, "Tile X"}, {kExprParamNumber, "Tile Y"}}),
    declareExpression(expression::kSubLayerFloatVal, expSubLayerFloatVal, "SubLayerFloatVal(", kExpressionFloat, {{kExprParamNumber, "Layer index"}, {kExprParamNumber, "Sub-layer index"}, {kExprParamNumber, "Tile X"}, {kExprParamNumber, "Tile Y"}}),
    declareExpression(expression::kSubLayerCount, expSubLayerCount, "SubLayerCount(", kExpressionInt, {{kExprParamNumber, "Layer index"}}),
    declareExpression(expression::kSubLayerCellSize, expSubLayerCellSize, "SubLayerCellSize(", kExpressionInt, {{kExprParamNumber, "Layer index"}, {kExprParamNumber, "Sub-layer index"}}),
    declareExpression(expression::kCursorX, expCursorX, "CursorX(", kExpressionInt, {}),
    declareExpression(expression::kCursorY, expCursorY, "CursorY(", kExpressionInt, {}),
    declareExpression(expression::kCursorWidth, expCursorWidth, "CursorWidth(", kExpressionInt, {}),
    declareExpression(expression::kCursorHeight, expCursorHeight, "CursorHeight(", kExpressionInt, {}),
    declareExpression(expression::kLayerTileset, expLayerTileset, "LayerTileset(", kExpressionInt, {{kExprParamNumber, "Layer index"}}),
    declareExpression(expression::kLayerCollTileset, expLayerCollTileset, "LayerCollTileset(", kExpressionInt, {{kExprParamNumber, "Layer index"}}),
    declareExpression(expression::kCurrentLayer, expCurrentLayer, "CurrentLayer(", kExpressionInt, {}),
    declareExpression(expression::kCurrentTileset, expCurrentTileset, "CurrentTileset(", kExpressionInt, {}),
};
// The count is also what GetRunObjectInfos reports to the host and what GetExpressionParam checks
// a code against before it reads this table. A new expression therefore needs its id, an entry
// here and a description. This check and the next one cover the first two when compiling, while a
// forgotten description appears only when descriptionFaults runs, as "has no description".
static_assert(std::size(kExpressions) == expression::kCount);
// GetExpressionParam and descriptionFaults use an id directly as an index into this table, so an
// entry out of place would give the parameter names of another expression. Position 14 must
// declare kLayerTile and position 17 kLayerTileId, for example; exchanging them stops the build.
// The check compares ids only and cannot tell whether an entry names the right routine or text.
// Help texts also cite ids as plain numbers, such as expression 22 for MapIterProp, so renumbering
// means changing those texts as well.
static_assert(declaredInIdOrder(kExpressions));

}  // namespace kesp
