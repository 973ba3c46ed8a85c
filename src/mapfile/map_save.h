#pragma once
// Saving a file without ever damaging the file it replaces: a map file, or any output of the
// tools. The file is written to a temporary file beside the target; the writer checks every
// write, the flush to the disk and the close; only a complete file then takes the target's
// place, in one step. On any failure the target stays exactly as it was and the temporary
// file is deleted.
#include <cstdint>

#include "mapfile/map_content.h"
#include "mapfile/tileset_paths.h"

namespace kesp {

// What the temporary file's name adds to the target's: short, so that a target name of
// 255 bytes still leaves the temporary one within Windows' 259.
constexpr char kSavingSuffix[] = "~tmp";

// Calls write(temporaryName, context), which creates that file and says whether all of it
// was stored, then puts the file in fileName's place. True when fileName now holds it.
bool saveSafely(const char* fileName, bool (*write)(const char* temporary, void* context), void* context);

// True when the file at fileName now holds the map.
bool saveMapFile(const char* fileName, int32_t level, const MapContent& map, uint32_t blockOptions,
                 const PathRules& paths);

}  // namespace kesp
