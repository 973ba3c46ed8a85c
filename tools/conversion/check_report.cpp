/*
 * Turns a finding of the map reader into one plain sentence, and tells which findings end the
 * load. A single switch picks the wording, and the finding also decides what the report's numbers
 * a, b and c mean: a version, a type, a block id, a count or a size. Small helpers word numbers,
 * quotes and ranges. No state is kept between calls.
 */
#include "check_report.h"

#include "kesp_map.h"
#include "mapfile/map_file_format.h"

namespace kesp::tool {

namespace {

std::string n(uint64_t value) { return std::to_string(value); }
std::string quoted(const std::string& text) { return "\"" + text + "\""; }
// "entry 3 keeps" or "entries 3 to 7 keep".
std::string entries(uint32_t first, uint64_t count, const std::string& verb) {
    // `count` is the total, not how many are affected, and indices start at 0, so the last is
    // count - 1: first 3 of 8 gives "entries 3 to 7 keep", first 7 of 8 gives "entry 7 keeps". A
    // count of 0 takes the singular branch, so count - 1 cannot wrap round.
    return first + 1 >= count ? "entry " + n(first) + " " + verb + "s"
                              : "entries " + n(first) + " to " + n(count - 1) + " " + verb;
}

}  // namespace

// A layer that cannot be added is not among these, although its sentence says the rest of the file
// is skipped. Keep this list in step with the sentences in describe that say the load fails.
bool failsLoad(MapReadFinding finding) {
    return finding == MapReadFinding::kNotAMapFile || finding == MapReadFinding::kUnsupportedVersion ||
           finding == MapReadFinding::kUnknownBlock || finding == MapReadFinding::kBadPropertyType ||
           finding == MapReadFinding::kReadError;
}

// `name` is used only for a repeated property, an unresolved path and a missing image. The switch
// has no default, so that a compiler which warns about unhandled enumerators can point out a
// finding without a sentence.
std::string describe(const MapReadReport& r, const std::string& name) {
    const std::string layer = "layer " + n(r.index);
    switch (r.finding) {
        case MapReadFinding::kNotAMapFile:
            return "not a Kesp map file: it does not start with \"ACHTUNG!\"";
        case MapReadFinding::kUnsupportedVersion:
            return "version " + n(r.a) + " is not one the reader accepts (" + n(kOldestVersion) + " to " +
                   n(kWrittenVersion) + ")";
        case MapReadFinding::kUnknownBlock:
            return "unknown block " + quoted(blockName(static_cast<uint32_t>(r.a))) + ": the load fails here";
        case MapReadFinding::kBadPropertyType:
            return "property entry " + n(r.index) + " has type " + n(r.a) +
                   ", which is not 0 (integer), 1 (float) or 2 (text): the load fails here";
        case MapReadFinding::kReadError:
            return "the file cannot be read whole: the system gave no more of its bytes here; the load fails";
        case MapReadFinding::kBlockHeaderCutShort:
            return "a block header is cut short by the end of the file";
        case MapReadFinding::kZeroBlockId:
            return "a block id of 0 ends the block list; the " + n(r.a) + " bytes after it are not read";
        // Here a is the block's id, b the size the file states and c the size its entries take:
        // with b 100 and c 96, reading goes on after the 96 bytes.
        case MapReadFinding::kBlockSizeDiffers:
            return "the " + quoted(blockName(static_cast<uint32_t>(r.a))) + " block's size field says " + n(r.b) +
                   " bytes but its entries take " + n(r.c) + "; the next block is read where the entries end";
        // Not worded by entries(), since the verb is irregular and the last entry is marked: of 5,
        // index 4 gives "entry 4 (the last) is" and index 2 gives "entries 2 to 4 are".
        case MapReadFinding::kPropertiesCutShort:
            return "the properties block is cut short by the end of the file: property " +
                   (r.index + 1 >= r.a ? "entry " + n(r.index) + " (the last) is" : "entries " + n(r.index) + " to " + n(r.a - 1) + " are") +
                   " not stored";
        case MapReadFinding::kPropertyTextTooLarge:
            return "property entry " + n(r.index) + ": its text of " + n(r.a) +
                   " bytes cannot be held in memory; the entry is skipped";
        case MapReadFinding::kDuplicateProperty:
            return "property entry " + n(r.index) + " repeats the name " + quoted(name) +
                   "; the first entry's value is kept";
        case MapReadFinding::kTilesetsCutShort:
            return "the tilesets block is cut short by the end of the file: tileset " + entries(r.index, r.a, "keep") +
                   " a new tileset's values where the file ends";
        case MapReadFinding::kTilesetNotAdded:
            return "tileset entry " + n(r.index) + " cannot be added: out of memory";
        case MapReadFinding::kPathNotResolved:
            return "tileset " + n(r.index) + ": the stored path " + quoted(name) +
                   " cannot be resolved by the origin's rule; it is used as it is";
        case MapReadFinding::kImageNotFound:
            return "tileset " + n(r.index) + ": there is no image at " + quoted(name) +
                   "; the tileset stays without one and its tiles are not drawn";
        case MapReadFinding::kLayersCutShort:
            return "the layers block is cut short by the end of the file: layer " + entries(r.index, r.a, "keep") +
                   " a new layer's values where the file ends";
        case MapReadFinding::kLayerNotAdded:
            return "layer entry " + n(r.index) + " cannot be added: out of memory; the rest of the file is skipped";
        case MapReadFinding::kGridRefused:
            return layer + ": its " + n(r.a) + " x " + n(r.b) +
                   " grid is more than this file can hold (or than memory allows); its data is skipped";
        case MapReadFinding::kTilesShort:
            return layer + ": the tiles payload inflates to " + n(r.a) + " of " + n(r.b) +
                   " bytes; the tiles after that are empty";
        case MapReadFinding::kSubLayerRefused:
            return layer + ", sub-layer " + n(r.subIndex) + " (cell size " + n(r.a) +
                   "): its cells cannot be had; the sub-layer is left out";
        case MapReadFinding::kCellsShort:
            return layer + ", sub-layer " + n(r.subIndex) + ": the cells payload inflates to " + n(r.a) + " of " +
                   n(r.b) + " bytes; the cells after that hold the default value";
        case MapReadFinding::kUnknownDataBlock:
            return layer + ": unknown data block " + quoted(blockName(static_cast<uint32_t>(r.a))) + " is skipped";
        case MapReadFinding::kNoTilesBlock:
            return layer + ": the entry gives " + n(r.a) + " x " + n(r.b) +
                   " tiles but has no tiles block; its tiles are empty";
    }
    // Reached only by a value that has no case above.
    return "unknown finding";
}

}  // namespace kesp::tool
