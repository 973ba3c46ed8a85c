// Conditions in id order: an entry's position is its id, and each entry names it.
#include <iterator>

#include "frame/ace_declaration.h"
#include "frame/routines/routines.h"

namespace kesp {

using namespace routines;

// The five event conditions share conditionTrigger, and isTrigger knows them by that routine, so a
// new trigger must use it too. In the texts, %0 to %3 stand for the parameters in the order
// listed, which makes that order part of the display text.
constexpr AceDeclaration kConditions[] = {
    declareCondition(condition::kFileLoaded, conditionTrigger, "%o: File loaded", kConditionIsTrueOrFalse, {}),
    declareCondition(condition::kFileSaved, conditionTrigger, "%o: File saved", kConditionIsTrueOrFalse, {}),
    declareCondition(condition::kLoadingFileFailed, conditionTrigger, "%o: Loading file failed", kConditionIsTrueOrFalse, {}),
    declareCondition(condition::kSavingFileFailed, conditionTrigger, "%o: Saving file failed", kConditionIsTrueOrFalse, {}),
    declareCondition(condition::kOnMapProperty, conditionTrigger, "%o: On map property", kConditionIsTrueOrFalse, {}),
    declareCondition(condition::kLayerTileTilesetX, condLayerTileTilesetX, "%o: Layer %0 tile (%1, %2) tileset X %3", kConditionComparesValue, {{kParamNumber, "Layer index"}, {kParamNumber, "Tile X"}, {kParamNumber, "Tile Y"}, {kParamComparison, "Tileset ID"}}),
    declareCondition(condition::kLayerTileTilesetY, condLayerTileTilesetY, "%o: Layer %0 tile (%1, %2) tileset Y %3", kConditionComparesValue, {{kParamNumber, "Layer index"}, {kParamNumber, "Tile X"}, {kParamNumber, "Tile Y"}, {kParamComparison, "Tileset ID"}}),
    declareCondition(condition::kLayerTileId, condLayerTileId, "%o: Layer %0 tile (%1, %2) ID %3", kConditionComparesValue, {{kParamNumber, "Layer index"}, {kParamNumber, "Tile X"}, {kParamNumber, "Tile Y"}, {kParamComparison, "Tileset ID"}}),
};
// The same count is reported to the host and bounds the lookup in isTrigger.
static_assert(std::size(kConditions) == condition::kCount);
// Lookups use the id as the index: entry 4 must declare kOnMapProperty, which the help texts cite
// as condition 4. Swapping two entries stops the build.
static_assert(declaredInIdOrder(kConditions));

}  // namespace kesp
