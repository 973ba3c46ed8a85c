#pragma once
// Everything a map object holds that an operation may change, as text: two objects hold the
// same map exactly when their descriptions are equal, and a difference reads as one. Grids
// and pictures are given by size and a hash of their bytes.
#include <string>

#include "frame/map_object.h"

namespace kesp::test {

std::string describeMap(const MapObject& map);

}  // namespace kesp::test
