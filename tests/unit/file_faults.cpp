/*
 * Stands between callers and four system calls, write, fsync, rename and read, and makes a chosen
 * call of each kind fail with a fitting errno. A FileFaults object arms one state shared by the
 * whole program; each wrapper counts its call there and then either fails or passes it on.
 */
#include "tests/unit/file_faults.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

extern "C" {
// Under the linker's --wrap, a __real_ name reaches the original function; calling write itself
// could come back to the wrapper.
ssize_t __real_write(int fd, const void* bytes, size_t count);
int __real_fsync(int fd);
int __real_rename(const char* from, const char* to);
ssize_t __real_read(int fd, void* bytes, size_t count);
}

namespace kesp::test {
namespace {

struct Armed {
    bool active = false;
    int failWrite = 0;
    int failSync = 0;
    int failRename = 0;
    int failRead = 0;
    FileFaultCounts counts;
};

Armed& armed() {
    static Armed a;
    return a;
}

// Counts one call of a kind; true when this one is to fail.
bool failsNow(int& count, int failAt) {
    if (!armed().active) return false;
    ++count;
    // Counts start at 1, so 0 never matches. With failWrite 2, the second write fails and the
    // first and third go through.
    return count == failAt;
}

}  // namespace

FileFaults::FileFaults(int failWrite, int failSync, int failRename, int failRead) {
    armed() = Armed{true, failWrite, failSync, failRename, failRead, {}};
}

// Only the flag is cleared; the next FileFaults resets the counts.
FileFaults::~FileFaults() { armed().active = false; }

FileFaultCounts FileFaults::counts() const { return armed().counts; }

}  // namespace kesp::test

using kesp::test::armed;

extern "C" ssize_t __wrap_write(int fd, const void* bytes, size_t count) {
    if (kesp::test::failsNow(armed().counts.writes, armed().failWrite)) {
        errno = ENOSPC;
        return -1;
    }
    return __real_write(fd, bytes, count);
}

extern "C" int __wrap_fsync(int fd) {
    if (kesp::test::failsNow(armed().counts.syncs, armed().failSync)) {
        errno = EIO;
        return -1;
    }
    return __real_fsync(fd);
}

extern "C" int __wrap_rename(const char* from, const char* to) {
    if (kesp::test::failsNow(armed().counts.renames, armed().failRename)) {
        // The error of a rename across file systems; neither name is touched.
        errno = EXDEV;
        return -1;
    }
    return __real_rename(from, to);
}

extern "C" ssize_t __wrap_read(int fd, void* bytes, size_t count) {
    if (kesp::test::failsNow(armed().counts.reads, armed().failRead)) {
        errno = EIO;
        return -1;
    }
    return __real_read(fd, bytes, count);
}
