/*
 * Opens files with share mode 0, so other opens of the same file fail until closeFileHandle, and
 * turns INVALID_HANDLE_VALUE into kNoFileHandle.
 */
#include "platform/file_handle.h"

#include <windows.h>

namespace kesp::platform {

uintptr_t openFileForReading(const uint16_t* path) {
    HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(path), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file == INVALID_HANDLE_VALUE ? kNoFileHandle : reinterpret_cast<uintptr_t>(file);
}

void closeFileHandle(uintptr_t handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

}  // namespace kesp::platform
