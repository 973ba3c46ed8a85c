// Windows files: handles opened with the path widened to UTF-16, byte for byte.
#include "platform/file.h"

#include <windows.h>

#include <string>

namespace kesp::platform {
namespace {

std::wstring widePath(const char* path) {
    std::wstring wide;
    for (const char* p = path; *p; ++p) wide += static_cast<wchar_t>(static_cast<uint8_t>(*p));
    return wide;
}

HANDLE handleOf(uintptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

uintptr_t valueOf(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? ~uintptr_t{0} : reinterpret_cast<uintptr_t>(handle);
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

File File::openForReading(const char* path) {
    return File(valueOf(CreateFileW(widePath(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr)));
}

File File::createForWriting(const char* path) {
    return File(valueOf(CreateFileW(widePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)));
}

uint32_t File::read(void* destination, uint32_t count) {
    if (!isOpen()) return 0;
    auto* at = static_cast<uint8_t*>(destination);
    uint32_t arrived = 0;
    while (arrived < count) {
        DWORD n = 0;
        if (!ReadFile(handleOf(handle_), at + arrived, count - arrived, &n, nullptr) || n == 0) break;
        arrived += n;
    }
    return arrived;
}

bool File::write(const void* bytes, uint32_t count) {
    if (!isOpen()) return false;
    const auto* at = static_cast<const uint8_t*>(bytes);
    uint32_t written = 0;
    while (written < count) {
        DWORD n = 0;
        if (!WriteFile(handleOf(handle_), at + written, count - written, &n, nullptr) || n == 0) return false;
        written += n;
    }
    return true;
}

bool File::seek(uint32_t position) {
    LARGE_INTEGER to;
    to.QuadPart = position;
    return isOpen() && SetFilePointerEx(handleOf(handle_), to, nullptr, FILE_BEGIN);
}

bool File::size(uint32_t& bytes) const {
    LARGE_INTEGER size;
    if (!isOpen() || !GetFileSizeEx(handleOf(handle_), &size)) return false;
    if (size.QuadPart < 0 || size.QuadPart > static_cast<LONGLONG>(UINT32_MAX)) return false;
    bytes = static_cast<uint32_t>(size.QuadPart);
    return true;
}

bool File::close() {
    if (!isOpen()) return false;
    HANDLE handle = handleOf(handle_);
    handle_ = kNoHandle;
    return CloseHandle(handle) != 0;
}

bool replaceFile(const char* source, const char* target) {
    return MoveFileExW(widePath(source).c_str(), widePath(target).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool removeFile(const char* path) { return DeleteFileW(widePath(path).c_str()) != 0; }

}  // namespace kesp::platform
