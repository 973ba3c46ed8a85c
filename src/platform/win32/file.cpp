// Windows files: handles opened with the path widened to UTF-16, byte for byte.
#include "platform/file.h"

#include <windows.h>

#include "platform/win32/wide_path.h"

namespace kesp::platform {
namespace {

HANDLE handleOf(uintptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

uintptr_t valueOf(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? ~uintptr_t{0} : reinterpret_cast<uintptr_t>(handle);
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

File File::openForReading(const char* path) {
    const WidePath wide(path);
    if (!wide.text()) return File();
    return File(valueOf(CreateFileW(wide.text(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr)));
}

File File::createForWriting(const char* path) {
    const WidePath wide(path);
    if (!wide.text()) return File();
    return File(valueOf(CreateFileW(wide.text(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)));
}

// The failure and the count stay apart: `ok ? n : -1` with n a DWORD is unsigned, and
// would hand the caller a failure as a count of 4 GiB - 1.
int64_t File::readSome(void* destination, uint32_t count) {
    DWORD n = 0;
    if (!ReadFile(handleOf(handle_), destination, count, &n, nullptr)) return -1;
    return static_cast<int64_t>(n);
}

int64_t File::writeSome(const void* bytes, uint32_t count) {
    DWORD n = 0;
    if (!WriteFile(handleOf(handle_), bytes, count, &n, nullptr)) return -1;
    return static_cast<int64_t>(n);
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

bool File::sync() { return isOpen() && FlushFileBuffers(handleOf(handle_)) != 0; }

bool File::close() {
    if (!isOpen()) return false;
    HANDLE handle = handleOf(handle_);
    handle_ = kNoHandle;
    return CloseHandle(handle) != 0;
}

bool replaceFile(const char* source, const char* target) {
    const WidePath from(source);
    const WidePath to(target);
    if (!from.text() || !to.text()) return false;
    // Windows refuses to replace a read-only file; some file systems and emulations of it
    // do not, so the attribute is asked first and the save fails alike everywhere.
    const DWORD attributes = GetFileAttributesW(to.text());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
    return MoveFileExW(from.text(), to.text(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool removeFile(const char* path) {
    const WidePath wide(path);
    return wide.text() && DeleteFileW(wide.text()) != 0;
}

}  // namespace kesp::platform
