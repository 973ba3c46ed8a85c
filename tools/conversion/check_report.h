#pragma once
// Plain sentences for what the map reader skipped or mended.
#include <string>

#include "mapfile/map_read_listener.h"

namespace kesp::tool {

// The sentence for one report; `name` is the text the report carried, if any.
std::string describe(const MapReadReport& report, const std::string& name);
// Whether the finding makes the load fail.
bool failsLoad(MapReadFinding finding);

}  // namespace kesp::tool
