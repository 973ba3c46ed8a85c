// Without a loader callback, the library is attached when it is loaded; there is no module
// handle.
#include "platform/library_attach.h"

namespace {
__attribute__((constructor)) void attachAtLoad() { kesp::attachLibrary(nullptr); }
}  // namespace
