#include "platform/file_handle.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace kesp::platform {
namespace {

// UTF-16 to UTF-8 for the file system; unpaired surrogates are dropped.
std::string utf8Of(const uint16_t* path) {
    std::string out;
    for (const uint16_t* p = path; *p; ++p) {
        uint32_t c = *p;
        if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        } else if (c >= 0xD800 && c < 0xE000) {
            continue;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

uintptr_t openFileForReading(const uint16_t* path) {
    const int fd = ::open(utf8Of(path).c_str(), O_RDONLY);
    return fd < 0 ? kNoFileHandle : static_cast<uintptr_t>(fd);
}

void closeFileHandle(uintptr_t handle) { ::close(static_cast<int>(handle)); }

}  // namespace kesp::platform
