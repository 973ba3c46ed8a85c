#pragma once
// Writes a map file (the current version) through an open stream.
#include <cstdint>

#include "mapfile/kesp_ostream.h"
#include "mapfile/map_content.h"
#include "mapfile/tileset_paths.h"

namespace kesp {

void writeMap(KespOStream& out, const MapContent& map, uint32_t blockOptions, const PathRules& paths);

}  // namespace kesp
