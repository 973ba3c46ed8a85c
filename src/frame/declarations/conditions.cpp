// Conditions in id order: an entry's position is its id.
#include "frame/ace_declaration.h"
#include "frame/routines/routines.h"

namespace kesp {

using namespace routines;

constinit const AceDeclaration kConditions[kConditionCount] = {
    /* 0 */ declareCondition(conditionTrigger, "%o: File loaded", 0, {}),
    /* 1 */ declareCondition(conditionTrigger, "%o: File saved", 0, {}),
    /* 2 */ declareCondition(conditionTrigger, "%o: Loading file failed", 0, {}),
    /* 3 */ declareCondition(conditionTrigger, "%o: Saving file failed", 0, {}),
    /* 4 */ declareCondition(conditionTrigger, "%o: On map property", 0, {}),
    /* 5 */ declareCondition(condLayerTileTilesetX, "%o: Layer %0 tile (%1, %2) tileset X %3", 32, {{22, "Layer index"}, {22, "Tile X"}, {22, "Tile Y"}, {23, "Tileset ID"}}),
    /* 6 */ declareCondition(condLayerTileTilesetY, "%o: Layer %0 tile (%1, %2) tileset Y %3", 32, {{22, "Layer index"}, {22, "Tile X"}, {22, "Tile Y"}, {23, "Tileset ID"}}),
    /* 7 */ declareCondition(condLayerTileId, "%o: Layer %0 tile (%1, %2) ID %3", 32, {{22, "Layer index"}, {22, "Tile X"}, {22, "Tile Y"}, {23, "Tileset ID"}}),
};

}  // namespace kesp
