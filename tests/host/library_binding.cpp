/*
 * Looks exports up by name through the platform's own loader.
 */
#include "tests/host/library_binding.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace kesp::test {

const void* exportedFunction(const char* name) {
#if defined(_WIN32)
    // Loaded once and kept; a failed load stays null for every later lookup.
    static HMODULE library = LoadLibraryA("Kesp.dll");
    return library ? reinterpret_cast<const void*>(GetProcAddress(library, name)) : nullptr;
#else
    return dlsym(RTLD_DEFAULT, name);
#endif
}

}  // namespace kesp::test
