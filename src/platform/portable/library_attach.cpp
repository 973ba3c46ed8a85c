// Without a loader callback, the host's arrays are built when the library is loaded.
#include "frame/host_arrays.h"

namespace {
__attribute__((constructor)) void attachLibrary() { kesp::buildHostArrays(); }
}  // namespace
