#pragma once
// Opening an existing file for reading, for the host graphics library's input file: a
// Windows file handle on Windows, a POSIX file descriptor elsewhere.
#include <cstdint>

namespace kesp::platform {

constexpr uintptr_t kNoFileHandle = ~uintptr_t{0};

// The file named by the UTF-16 path, opened for reading and not shared; kNoFileHandle
// when it cannot be opened.
uintptr_t openFileForReading(const uint16_t* path);
void closeFileHandle(uintptr_t handle);

}  // namespace kesp::platform
