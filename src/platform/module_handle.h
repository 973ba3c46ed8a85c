#pragma once
// The library's own module, kept at attach for loading its resources.
namespace kesp::platform {

void* libraryModule();
void setLibraryModule(void* module);

}  // namespace kesp::platform
