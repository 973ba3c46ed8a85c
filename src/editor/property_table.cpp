/*
 * Holds the constant data behind the object's property sheet: one table of entries, and the lists
 * and labels those entries point to. An entry reaches its list through createParam, an untyped
 * pointer, so its type code must match what it points at: texts for the drop-down, sizes for the
 * size property, a plain string for the button. No length travels with these pointers, which is
 * why the lists and the table end in an empty entry.
 */
#include "editor/property_table.h"

namespace kesp {

// The drop-down list starts with a null entry; the value 0 to 4 selects the texts after it.
const char* const kTilesetOriginTexts[] = {
    nullptr,
    "Absolute",
    "Application folder",
    "Map file folder",
    "User-specified path",
    "Custom (no physical file)",
    nullptr,
};

// The {0, 0} pair ends the list, so new presets go before it.
const PresetSize kPresetTileSizes[] = {
    {8, 8}, {16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {96, 96}, {128, 128}, {0, 0},
};

// Each title's number equals its array index. More titles than kImageSlots would not compile;
// fewer would leave null pointers at the end.
const char* const kImageSlotTitles[kImageSlots] = {
    "Tileset 0",  "Tileset 1",  "Tileset 2",  "Tileset 3",  "Tileset 4",  "Tileset 5",
    "Tileset 6",  "Tileset 7",  "Tileset 8",  "Tileset 9",  "Tileset 10", "Tileset 11",
    "Tileset 12", "Tileset 13", "Tileset 14", "Tileset 15",
};

namespace {
// The button's entry has an empty name; this text is handed over through createParam instead.
const char kDeleteAllText[] = "Delete all";
}

// The check boxes are shown property, layer, tileset block: their ids are not in that order.
const PropertyEntry kPropertyTable[] = {
    {kPropFileIo, "File I/O",
     "Set up what kind of data should be loaded from and saved to files.", kPropTypeGroup, 0,
     nullptr},
    {kPropPropertyBlock, "Property block", "Stores map-global properties.", kPropTypeCheckBox,
     1, nullptr},
    {kPropLayerBlock, "Layer block", "Stores each layer including its tiles and settings.",
     kPropTypeCheckBox, 1, nullptr},
    {kPropTilesetBlock, "Tileset block",
     "Stores every tileset with settings and path, but not the image itself.",
     kPropTypeCheckBox, 1, nullptr},
    {kPropTilesetOrigin, "Tileset origin",
     "Relative to what should a tileset path be stored in a map file?", kPropTypeDropDown, 4,
     kTilesetOriginTexts},
    {kPropData, "Data", "", kPropTypeGroup, 0, nullptr},
    {kPropDefaultTileSize, "Default tile size", "The default size of each tile in a new layer.",
     kPropTypeSize, 4, kPresetTileSizes},
    {kPropTilesets, "Tilesets", "", kPropTypeImageList, 0, nullptr},
    {kPropDeleteAll, "", "", kPropTypeButton, 0, kDeleteAllText},
    {0, nullptr, nullptr, 0, 0, nullptr},
};

}  // namespace kesp
