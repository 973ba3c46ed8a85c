#pragma once
// Output file stream of a map file: raw little-endian values, length-prefixed texts,
// blocks whose size is patched in when they end, and zlib payloads compressed through one
// work buffer that grows as needed and lives as long as the stream.
#include <cstdint>
#include <fstream>

namespace kesp {

class KespOStream : public std::ofstream {
public:
    KespOStream(const char* fileName, int32_t level);
    ~KespOStream();
    KespOStream(const KespOStream&) = delete;
    KespOStream& operator=(const KespOStream&) = delete;

    void writeBytes(const void* bytes, uint32_t count);
    template <class T>
    void writeValue(T value) { writeBytes(&value, sizeof value); }
    void writeShortText(const char* text, uint8_t length);
    void writeLongText(const char* text, uint32_t length);
    void beginBlock(uint32_t id);
    void endBlock();
    void writeCompressed(const void* data, uint32_t size);

private:
    int32_t level;
    uint32_t blockStart = 0;
    uint8_t* buffer = nullptr;
    uint32_t capacity = 0;
};

}  // namespace kesp
