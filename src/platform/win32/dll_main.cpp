// The library's entry point: attaching it to the process prepares it before any export is
// called.
#include <windows.h>

#include "platform/library_attach.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) kesp::attachLibrary(module);
    return TRUE;
}
