#pragma once
// What every layer list holds, whatever was asked of it: each grid present exactly when
// both sizes are non-zero and (under AddressSanitizer) as large as its sizes say, sub-layers
// of their layer's size with slots of at most 8 bytes, the layer's own property map empty.
// Used by tests, sweeps and fuzzers alike, without the test framework.
#include <string>

#include "model/layer_list.h"

namespace kesp::test {

// The first invariant the layers break, described, or an empty text when they hold them all.
std::string brokenLayerInvariant(const LayerList& layers);

// Whether the size bytes from data are all memory the program may use: a grid smaller than
// its sizes, or one already freed, is not. Only AddressSanitizer can tell; elsewhere true.
bool addressable(const void* data, uint64_t size);

}  // namespace kesp::test
