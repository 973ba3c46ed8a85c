#pragma once
// What every map object holds between any two calls, whatever was asked of it: its layers
// hold the layer invariants (tests/host/layer_invariants.h); current layer and tileset point
// at records of their arrays or nowhere; tileset paths end inside their field; the map
// properties form a well-ordered balanced tree holding the count it claims; no property
// iteration is left running. Used by tests, sweeps and fuzzers alike.
#include <string>

#include "frame/map_object.h"

namespace kesp::test {

// The first invariant broken, described, or an empty text when all hold.
std::string brokenInvariant(const MapObject& map);

}  // namespace kesp::test
