// POSIX files: descriptors, system calls repeated when a signal interrupts them, and the
// 64-bit offset calls, so that a 32-bit build reaches the whole 4 GiB a map file may span.
#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/portable/utf8_path.h"

namespace kesp::platform {
namespace {

int descriptor(uintptr_t handle) { return static_cast<int>(handle); }

uintptr_t handleOf(int fd) { return fd < 0 ? ~uintptr_t{0} : static_cast<uintptr_t>(fd); }

}  // namespace

File File::openForReading(const char* path) {
    return File(handleOf(::open(utf8Path(path).c_str(), O_RDONLY | O_CLOEXEC | O_LARGEFILE)));
}

File File::createForWriting(const char* path) {
    return File(handleOf(::open(utf8Path(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_LARGEFILE, 0666)));
}

int64_t File::readSome(void* destination, uint32_t count) {
    ssize_t n;
    do {
        n = ::read(descriptor(handle_), destination, count);
    } while (n < 0 && errno == EINTR);
    return n;
}

int64_t File::writeSome(const void* bytes, uint32_t count) {
    ssize_t n;
    do {
        n = ::write(descriptor(handle_), bytes, count);
    } while (n < 0 && errno == EINTR);
    return n;
}

bool File::seek(uint32_t position) {
    return isOpen() && ::lseek64(descriptor(handle_), static_cast<off64_t>(position), SEEK_SET) >= 0;
}

bool File::size(uint32_t& bytes) const {
    struct stat64 info {};
    if (!isOpen() || ::fstat64(descriptor(handle_), &info) != 0) return false;
    if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > UINT32_MAX) return false;
    bytes = static_cast<uint32_t>(info.st_size);
    return true;
}

bool File::sync() { return isOpen() && ::fsync(descriptor(handle_)) == 0; }

bool File::close() {
    if (!isOpen()) return false;
    const int fd = descriptor(handle_);
    handle_ = kNoHandle;
    // The descriptor is gone after close even when it reports an error: no retry.
    return ::close(fd) == 0;
}

bool replaceFile(const char* source, const char* target) {
    const std::string to = utf8Path(target);
    // rename would replace a read-only file; Windows does not, and neither does this.
    if (::access(to.c_str(), F_OK) == 0 && ::access(to.c_str(), W_OK) != 0) return false;
    return std::rename(utf8Path(source).c_str(), to.c_str()) == 0;
}

bool removeFile(const char* path) { return ::unlink(utf8Path(path).c_str()) == 0; }

}  // namespace kesp::platform
