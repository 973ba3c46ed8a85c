#pragma once
// Reaches the library's exported functions by name, as the host does: from Kesp.dll with
// GetProcAddress on Windows, from the test executable's own exported symbols elsewhere.
#include <cstdint>

#include "tests/host/checked_call.h"

namespace kesp::test {

const void* exportedFunction(const char* name);  // null when the name is not exported

// Calls an export with the Windows API convention, checking the stack.
template <class... Args>
uint32_t callExport(const char* name, Args... args) {
    const void* fn = exportedFunction(name);
    EXPECT_NE(fn, nullptr) << name << " is not exported";
    if (!fn) return 0;
    return callStdcall(fn, args...);
}

}  // namespace kesp::test
