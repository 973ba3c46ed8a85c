// What each condition does, in id order, for the help file. Built only into the
// documentation generator and its test, never into Kesp.dll.
#include <iterator>

#include "frame/ace_description.h"

namespace kesp {

namespace {

// The leading number is the parameter's position in the declaration, the same as %0 in the display
// text. These four constants serve the three tile conditions alike, so those must keep one
// parameter order.
constexpr ParamDescription kLayer{0, "Layer index, from 0."};
constexpr ParamDescription kTileX{1, "Column of the cell in that layer, from 0."};
constexpr ParamDescription kTileY{2, "Row of the cell in that layer, from 0."};
// The comparison is declared as a parameter of its own, so it needs a description too.
constexpr ParamDescription kCompared{3, "The comparison and the value it is made with."};

// The five triggers have neither parameters nor a compared value. The three tile conditions are
// declared with kConditionComparesValue, so descriptionFaults demands the closing text that names
// the value. As an example of the combined number, column 3 and row 7 give 3 + 256 x 7 = 1795;
// 65535 is 255 + 256 x 255, outside the columns and rows 0 to 254.
constexpr AceDescription kDescriptions[] = {
    describeCondition(condition::kFileLoaded, "A trigger: its events run when [[action:21]] has read a map file to its end."),
    describeCondition(condition::kFileSaved, "A trigger: its events run when [[action:22]] has written the whole map file and put it in place."),
    describeCondition(condition::kLoadingFileFailed, "A trigger: its events run when [[action:21]] could not open the file, the file is not a Kesp map file (or of a version this object does not read), or it holds a block or property it does not know."),
    describeCondition(condition::kSavingFileFailed, "A trigger: its events run when [[action:22]] could not write the file completely. A file of that name that was there before is left as it was."),
    describeCondition(condition::kOnMapProperty, "A trigger: its events run once for each map property while [[action:57]] runs; [[expression:22]] gives the property's name, and [[expression:19]], [[expression:20]] and [[expression:21]] read its value."),
    describeCondition(condition::kLayerTileTilesetX, "Compares the tileset column of one tile of a layer.",
        {kLayer, kTileX, kTileY, kCompared}, "The tile's tileset column, 0 to 254; -1 for no tile, a layer that does not exist or a cell outside it."),
    describeCondition(condition::kLayerTileTilesetY, "Compares the tileset row of one tile of a layer.",
        {kLayer, kTileX, kTileY, kCompared}, "The tile's tileset row, 0 to 254; -1 for no tile, a layer that does not exist or a cell outside it."),
    describeCondition(condition::kLayerTileId, "Compares one tile of a layer as one number, column + 256 x row.",
        {kLayer, kTileX, kTileY, kCompared}, "Column + 256 x row of the tile; 65535 for an empty tile, a layer that does not exist or a cell outside it."),
};

}  // namespace

// The header's extern declaration gives this const object external linkage; without that include
// it would be private to this source file.
const std::span<const AceDescription> kConditionDescriptions{kDescriptions};

}  // namespace kesp
