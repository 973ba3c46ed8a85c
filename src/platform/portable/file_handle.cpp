/*
 * Carries a POSIX descriptor in a uintptr_t: the path goes to open as UTF-8, and closing narrows
 * the value back to int.
 */
#include "platform/file_handle.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/portable/utf8_path.h"

namespace kesp::platform {

uintptr_t openFileForReading(const uint16_t* path) {
    const int fd = ::open(utf8Path(path).c_str(), O_RDONLY);
    return fd < 0 ? kNoFileHandle : static_cast<uintptr_t>(fd);
}

void closeFileHandle(uintptr_t handle) { ::close(static_cast<int>(handle)); }

}  // namespace kesp::platform
