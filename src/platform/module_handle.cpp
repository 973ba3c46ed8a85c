/*
 * Holds one process-wide module pointer, null until setLibraryModule stores one.
 */
#include "platform/module_handle.h"

namespace kesp::platform {
namespace {
void* gModule = nullptr;
}

void* libraryModule() { return gModule; }
void setLibraryModule(void* module) { gModule = module; }

}  // namespace kesp::platform
