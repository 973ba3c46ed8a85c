#pragma once
// How a tileset's path travels through a map file: the stored form the writer gives it by
// the tileset origin, and the path the reader makes of the stored form again.
#include <cstdint>

#include "model/tileset.h"

namespace kesp {

enum TilesetOrigin : uint32_t {
    kOriginAbsolute = 0,
    kOriginAppFolder = 1,
    kOriginMapFileFolder = 2,
    kOriginUserPath = 3,
    kOriginCustom = 4,  // identifiers, not files: never looked up on disk
};
// How a new object, and the map tool, store tileset paths.
constexpr uint32_t kDefaultOrigin = kOriginMapFileFolder;

struct PathRules {
    uint32_t origin;
    const char* appPath;      // 256-byte fields, terminated or not
    const char* userPath;
    const char* mapFileName;  // the file being written or read, NUL-terminated
};

// Fills `stored` (zeroed first) with the stored form of `path`; returns its length. A
// relative form that would exceed 255 bytes is not used: the path is stored unchanged.
uint32_t formStoredPath(const PathRules& rules, const char (&path)[kPathFieldSize],
                        char (&stored)[kPathFieldSize]);

// Fills `path` from the stored form. A join that fails or exceeds 255 bytes leaves `path`
// holding the stored text unchanged, and gives false.
bool resolveStoredPath(const PathRules& rules, const char (&stored)[kPathFieldSize],
                       char (&path)[kPathFieldSize]);

// Whether a tileset read with this origin gets its image from the file at its path.
inline bool originUsesFiles(uint32_t origin) { return origin != kOriginCustom; }

}  // namespace kesp
