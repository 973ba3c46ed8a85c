#pragma once
// The map files' way to the file system: a file opened by an 8-bit path, read and written
// as raw bytes. Each byte of the path is the character of the same value (the host's text
// rule); it is converted once, here, to what the file system takes: UTF-16 on Windows,
// UTF-8 elsewhere. Every operation says whether it succeeded, down to the close that puts
// the last written bytes on the disk, and a finished file can replace another in one step,
// so that a save can be checked to the end before it touches what it replaces.
#include <cstdint>

namespace kesp::platform {

class File {
public:
    // Opens an existing file for reading; other openers may read and write it meanwhile.
    static File openForReading(const char* path);
    // Creates the file, or empties an existing one, for writing.
    static File createForWriting(const char* path);

    File() = default;
    ~File() { close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool isOpen() const { return handle_ != kNoHandle; }
    // Reads up to count bytes at the file position; returns how many arrived (fewer only at
    // the end of the file or on a read error).
    uint32_t read(void* destination, uint32_t count);
    // Writes all count bytes at the file position; false when they were not all written.
    bool write(const void* bytes, uint32_t count);
    // Moves the file position to a byte offset from the start.
    bool seek(uint32_t position);
    // The file's size; false when it cannot be told or is 4 GiB or more.
    bool size(uint32_t& bytes) const;
    // Puts what was written on the disk; false when it cannot be stored.
    bool sync();
    // Closes the file; false when it was not open or when what was written could not all be
    // stored. Closing twice is harmless.
    bool close();

private:
    static constexpr uintptr_t kNoHandle = ~uintptr_t{0};
    explicit File(uintptr_t handle) : handle_(handle) {}
    // One system call: how many bytes it moved, 0 at the end of the file, -1 on an error.
    // read and write repeat them until the count is whole.
    int64_t readSome(void* destination, uint32_t count);
    int64_t writeSome(const void* bytes, uint32_t count);
    uintptr_t handle_ = kNoHandle;
};

// Puts the file at `source` in the place of `target` in one step, replacing a file there;
// false, with both left as they were, when it cannot. A target that may not be written (a
// read-only file) is not replaced.
bool replaceFile(const char* source, const char* target);
// Deletes the file; false when there was none or it cannot be deleted.
bool removeFile(const char* path);

}  // namespace kesp::platform
