// Windows files: handles opened with the path widened to UTF-16, byte for byte.
#include "platform/file.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace kesp::platform {
namespace {

// The path widened byte for byte, in memory of its own; null text when there is no memory
// for it, which every call below takes as a failure.
class WidePath {
public:
    explicit WidePath(const char* path) {
        const size_t length = std::strlen(path);
        text_ = static_cast<wchar_t*>(std::malloc((length + 1) * sizeof(wchar_t)));
        if (!text_) return;
        for (size_t i = 0; i < length; ++i) text_[i] = static_cast<uint8_t>(path[i]);
        text_[length] = 0;
    }
    ~WidePath() { std::free(text_); }
    WidePath(const WidePath&) = delete;
    WidePath& operator=(const WidePath&) = delete;
    const wchar_t* text() const { return text_; }

private:
    wchar_t* text_;
};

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

int64_t File::readSome(void* destination, uint32_t count) {
    DWORD n = 0;
    return ReadFile(handleOf(handle_), destination, count, &n, nullptr) ? n : -1;
}

int64_t File::writeSome(const void* bytes, uint32_t count) {
    DWORD n = 0;
    return WriteFile(handleOf(handle_), bytes, count, &n, nullptr) ? n : -1;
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
