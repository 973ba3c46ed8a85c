#pragma once
// Output file stream of a map file: raw little-endian values, length-prefixed texts,
// blocks whose size is patched in when they end, and zlib payloads compressed through one
// work buffer that grows as needed and lives as long as the stream. Small values gather in
// a write buffer inside the stream; every write to the file is checked, the first failure
// (a write, or a payload that could not be compressed) stops all writing, and finish() says
// whether the whole file reached the disk. A stream can also write the file to memory, for
// programs that want its bytes without a file, or check it against a file's bytes, for
// programs that want to know whether a save at its level writes that file.
#include <array>
#include <cstdint>

#include "platform/file.h"

namespace kesp {

// The levels a map can be saved at: 0 stores, 10 is the strongest.
constexpr int32_t kMaxCompressionLevel = 10;
// The level of a new object's saves, and of a map whose level nothing tells.
constexpr int32_t kDefaultCompressionLevel = 6;
// The level given to zlib for a stream's level: 10 is zlib's strongest, 9; levels below 0
// store.
int compressorLevel(int32_t level);
// The two bytes that open every zlib stream zlib makes at a zlib level (0 to 9, or its
// default): the method and the largest window, the level's class (fastest, fast, default,
// strongest) and the check bits. A stream that opens otherwise was made at another class.
std::array<uint8_t, 2> zlibHeader(int zlibLevel);

// Whether a payload written at `level` is exactly the `length` bytes at `expected`: compared
// slice by slice as zlib makes it, so that a payload of another level fails at its first
// slice that differs, or before any work when its header names another class of levels.
bool compressesTo(const void* data, uint32_t size, int32_t level, const uint8_t* expected, uint32_t length);

// A payload that a checking stream leaves to its caller: written at the stream's level,
// `data` must give the `length` bytes at `offset` of the file.
struct DeferredPayload {
    const void* data;
    uint32_t size;
    uint32_t offset;
    uint32_t length;
};
using PayloadDeferral = void (*)(void* context, const DeferredPayload& payload);
// Compressed payloads made elsewhere: asked for each payload in turn, it gives the `length`
// bytes at `bytes` that the stream's level makes of `data`, or false, which fails the file.
using PayloadSource = bool (*)(void* context, const void* data, uint32_t size, const uint8_t** bytes,
                               uint32_t* length);

class KespOStream {
public:
    KespOStream(const char* fileName, int32_t level);
    // A stream into memory of its own; memoryBytes() holds the file once finish() is called.
    explicit KespOStream(int32_t level);
    // A stream that keeps nothing and compares what it writes with `expected`: the first
    // byte that differs fails it, so that a save at another level than the file's stops
    // early. finish() is true when it wrote exactly `expected`.
    KespOStream(int32_t level, const uint8_t* expected, uint32_t expectedSize);
    // The same, comparing all but the compressed payloads, which it hands to `defer` as it
    // meets them (taking the file's own lengths), for the caller to check apart: a map's
    // payloads are independent, so they can be checked at once on every core.
    KespOStream(int32_t level, const uint8_t* expected, uint32_t expectedSize, PayloadDeferral defer, void* context);
    ~KespOStream();
    KespOStream(const KespOStream&) = delete;
    KespOStream& operator=(const KespOStream&) = delete;

    // Open, and every write so far succeeded.
    bool good() const { return (toMemory_ || file_.isOpen()) && !failed_; }

    void writeBytes(const void* bytes, uint32_t count);
    // The value's own bytes, from where it lies: a float is never loaded as a float, which
    // could turn a signalling NaN quiet and change its bits.
    template <class T>
    void writeValue(const T& value) { writeBytes(&value, sizeof value); }
    void writeShortText(const char* text, uint8_t length);
    void writeLongText(const char* text, uint32_t length);
    void beginBlock(uint32_t id);
    void endBlock();
    void writeCompressed(const void* data, uint32_t size);
    // Every payload from now on comes from `source` instead of being compressed here: a
    // program can compress a map's payloads at once on every core and write them in order.
    void takePayloadsFrom(PayloadSource source, void* context) {
        source_ = source;
        sourceContext_ = context;
    }
    // Writes what is buffered, puts the file on the disk and closes it; true when every
    // byte was written and stored and the close succeeded. The destructor does the same
    // when finish() was not called.
    bool finish();
    // What a stream into memory has written; null before anything was.
    const uint8_t* memoryBytes() const { return memory_; }
    uint32_t memorySize() const { return memorySize_; }

private:
    static constexpr uint32_t kWriteBufferSize = 8192;

    void flush();
    // Writes at the sink's position (the file's, or memory's), or moves it.
    bool sinkWrite(const void* bytes, uint32_t count);
    bool sinkSeek(uint32_t position);
    // A compressed payload compared slice by slice as zlib makes it.
    void checkCompressed(const void* data, uint32_t size);

    platform::File file_;
    int32_t level_;
    uint32_t position_ = 0;    // of the next byte written
    uint32_t blockStart_ = 0;  // of the size field of the block begun last
    bool failed_ = false;
    uint8_t* buffer_ = nullptr;  // work buffer for compressed payloads
    uint32_t capacity_ = 0;
    uint32_t pending_ = 0;  // bytes in writeBuffer_, which belong at position_ - pending_
    uint8_t writeBuffer_[kWriteBufferSize];
    bool toMemory_ = false;
    uint8_t* memory_ = nullptr;
    uint32_t memorySize_ = 0;
    uint32_t memoryCapacity_ = 0;
    uint32_t memoryPosition_ = 0;
    const uint8_t* expected_ = nullptr;
    uint32_t expectedSize_ = 0;
    PayloadDeferral defer_ = nullptr;
    void* deferContext_ = nullptr;
    PayloadSource source_ = nullptr;
    void* sourceContext_ = nullptr;
};

}  // namespace kesp
