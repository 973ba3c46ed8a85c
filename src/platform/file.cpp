// What the file seam does alike on every platform: reads and writes repeated until they are
// whole, over the one system call of each platform. A call that reports more bytes than it
// was given counts as failed: taken at its word it would move the position past the data.
#include "platform/file.h"

namespace kesp::platform {

uint32_t File::read(void* destination, uint32_t count) {
    if (!isOpen()) return 0;
    auto* at = static_cast<uint8_t*>(destination);
    uint32_t arrived = 0;
    while (arrived < count) {
        const int64_t n = readSome(at + arrived, count - arrived);
        if (n <= 0 || n > count - arrived) break;
        arrived += static_cast<uint32_t>(n);
    }
    return arrived;
}

bool File::write(const void* bytes, uint32_t count) {
    if (!isOpen()) return false;
    const auto* at = static_cast<const uint8_t*>(bytes);
    uint32_t written = 0;
    while (written < count) {
        const int64_t n = writeSome(at + written, count - written);
        if (n <= 0 || n > count - written) return false;
        written += static_cast<uint32_t>(n);
    }
    return true;
}

}  // namespace kesp::platform
