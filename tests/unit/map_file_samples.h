#pragma once
// Map files of every accepted version, built by hand from the format's tables.
#include <cstdint>

#include "tests/unit/map_bytes.h"

namespace kesp::test {

// A 2 x 1 layer (tile size 8 x 12 where the version carries it) with tiles (1,2) (3,4)
// and one 2-byte sub-layer holding 0x0102, 0x0304, laid out as `version` lays it out.
MapBytes layersBlock(uint32_t version);
// Before 259 the default tile size 20 x 10; from 259 on three properties, one per type.
MapBytes propertiesBlock(uint32_t version);
// Header, "MAP ", "TILE" (one tileset: hero_tiles, 0x00AABBCC), "LAYR".
MapBytes versionSample(uint32_t version);

}  // namespace kesp::test
