#pragma once
// Input file stream of a map file. Reads at the end of the file keep the bytes that were
// there and leave the stream failed; every size a file declares is checked against the
// bytes the file still holds before anything is allocated for it.
#include <cstdint>
#include <fstream>

namespace kesp {

constexpr uint32_t kShortTextSize = 256;

class KespIStream : public std::ifstream {
public:
    explicit KespIStream(const char* fileName);
    ~KespIStream();
    KespIStream(const KespIStream&) = delete;
    KespIStream& operator=(const KespIStream&) = delete;

    // Reads up to count bytes; returns how many arrived.
    uint32_t readBytes(void* destination, uint32_t count);
    // Reads a value over what the destination holds (preset it: a short read keeps the rest).
    template <class T>
    bool readValue(T& value) { return readBytes(&value, sizeof value) == sizeof value; }
    uint32_t readBlockHeader();
    void skipBlock();
    void readShortText(char (&text)[kShortTextSize]);
    // Decompresses a length-prefixed payload into destination (expectedSize bytes); returns
    // how many bytes from its start were written, also when the payload is short or damaged.
    uint32_t readCompressed(void* destination, uint32_t expectedSize);
    void skipCompressed();
    void skipBytes(uint32_t count);
    // Bytes between the read position and the end of the file; 0 once the stream failed.
    uint32_t remaining();

    uint32_t blockSize = 0;

private:
    uint8_t* buffer = nullptr;
    uint32_t capacity = 0;
    uint32_t fileSize = 0;
};

}  // namespace kesp
