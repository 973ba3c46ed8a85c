// Attaching the library: the module handle is kept for loading the library's resources,
// and the host's arrays are built before the host can ask for them.
#include "platform/library_attach.h"

#include "frame/host_arrays.h"
#include "platform/module_handle.h"

namespace kesp {

void attachLibrary(void* module) {
    platform::setLibraryModule(module);
    buildHostArrays();
}

}  // namespace kesp
