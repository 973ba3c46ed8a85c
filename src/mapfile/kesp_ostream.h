#pragma once
// Output file stream of a map file: raw little-endian values, length-prefixed texts,
// blocks whose size is patched in when they end, and zlib payloads compressed through one
// work buffer that grows as needed and lives as long as the stream. Small values gather in
// a write buffer inside the stream; every write to the file is checked, the first failure
// (a write, or a payload that could not be compressed) stops all writing, and finish() says
// whether the whole file reached the disk.
#include <cstdint>

#include "platform/file.h"

namespace kesp {

class KespOStream {
public:
    KespOStream(const char* fileName, int32_t level);
    ~KespOStream();
    KespOStream(const KespOStream&) = delete;
    KespOStream& operator=(const KespOStream&) = delete;

    // Open, and every write so far succeeded.
    bool good() const { return file_.isOpen() && !failed_; }

    void writeBytes(const void* bytes, uint32_t count);
    template <class T>
    void writeValue(T value) { writeBytes(&value, sizeof value); }
    void writeShortText(const char* text, uint8_t length);
    void writeLongText(const char* text, uint32_t length);
    void beginBlock(uint32_t id);
    void endBlock();
    void writeCompressed(const void* data, uint32_t size);
    // Writes what is buffered, puts the file on the disk and closes it; true when every
    // byte was written and stored and the close succeeded. The destructor does the same
    // when finish() was not called.
    bool finish();

private:
    static constexpr uint32_t kWriteBufferSize = 8192;

    void flush();

    platform::File file_;
    int32_t level_;
    uint32_t position_ = 0;    // of the next byte written
    uint32_t blockStart_ = 0;  // of the size field of the block begun last
    bool failed_ = false;
    uint8_t* buffer_ = nullptr;  // work buffer for compressed payloads
    uint32_t capacity_ = 0;
    uint32_t pending_ = 0;  // bytes in writeBuffer_, which belong at position_ - pending_
    uint8_t writeBuffer_[kWriteBufferSize];
};

}  // namespace kesp
