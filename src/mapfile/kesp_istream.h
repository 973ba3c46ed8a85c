#pragma once
// Input file stream of a map file. Reads at the end of the file keep the bytes that were
// there and leave the stream failed; every size a file declares is checked against the
// bytes the file still holds before anything is allocated for it. Small values come from a
// read buffer inside the stream; payloads go straight from the file to the work buffer.
#include <cstdint>

#include "platform/file.h"

namespace kesp {

constexpr uint32_t kShortTextSize = 256;

struct BlockHeader {
    uint32_t id;
    uint32_t size;  // payload bytes after the size field
};

class KespIStream {
public:
    explicit KespIStream(const char* fileName);
    ~KespIStream();
    KespIStream(const KespIStream&) = delete;
    KespIStream& operator=(const KespIStream&) = delete;

    // Open, and no read has yet run past the end or failed.
    bool good() const { return file_.isOpen() && !failed_; }
    // A read or skip ran past the end of the file (the stream is then failed as well).
    bool eof() const { return atEnd_; }
    // The file did not open, or a read ran past the end.
    bool fail() const { return !file_.isOpen() || failed_; }
    // The system could not give bytes the file holds (a disk or network fault, a file cut
    // while it was read), or could not tell its size: what arrived is not the whole file.
    bool readError() const { return readError_; }

    // Reads up to count bytes; returns how many arrived.
    uint32_t readBytes(void* destination, uint32_t count);
    // Reads a value over what the destination holds (preset it: a short read keeps the rest).
    template <class T>
    bool readValue(T& value) { return readBytes(&value, sizeof value) == sizeof value; }
    // A header cut short by the end of the file reads as id 0.
    BlockHeader readBlockHeader();
    // Moves past the payload of the block whose header was just read.
    void skipBlock(const BlockHeader& header) { skipBytes(header.size); }
    void readShortText(char (&text)[kShortTextSize]);
    // Decompresses a length-prefixed payload into destination (expectedSize bytes); returns
    // how many bytes from its start were written, also when the payload is short or damaged.
    uint32_t readCompressed(void* destination, uint32_t expectedSize);
    void skipCompressed();
    void skipBytes(uint32_t count);
    // Bytes between the read position and the end of the file; 0 once the stream failed.
    uint32_t remaining() const;
    // A payload was skipped or left short because memory for decompressing it ran out.
    bool outOfMemory() const { return outOfMemory_; }

private:
    static constexpr uint32_t kReadBufferSize = 8192;

    void markEnd();
    void markReadError();

    platform::File file_;
    uint32_t fileSize_ = 0;
    uint32_t position_ = 0;  // of the next byte delivered
    bool failed_ = false;
    bool atEnd_ = false;
    bool readError_ = false;
    bool outOfMemory_ = false;
    uint8_t* buffer_ = nullptr;  // work buffer for compressed payloads
    uint32_t capacity_ = 0;
    uint32_t readNext_ = 0;  // the unread bytes of readBuffer_ are [readNext_, readEnd_)
    uint32_t readEnd_ = 0;
    uint8_t readBuffer_[kReadBufferSize];
};

}  // namespace kesp
