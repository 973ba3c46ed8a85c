// Attaching the library to the process builds the host's arrays before any export is called.
#include <windows.h>

#include "frame/host_arrays.h"
#include "platform/module_handle.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        kesp::platform::setLibraryModule(module);
        kesp::buildHostArrays();
    }
    return TRUE;
}
