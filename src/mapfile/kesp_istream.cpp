#include "mapfile/kesp_istream.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

// From zlib 1.2.9 on, uncompress reports in its length how many bytes it wrote also when
// it fails; a grid's unwritten tail is completed from that count.
static_assert(ZLIB_VERNUM >= 0x1290, "zlib 1.2.9 or later is needed");

namespace kesp {

KespIStream::KespIStream(const char* fileName) : std::ifstream(fileName, std::ios::in | std::ios::binary) {
    if (!good()) return;
    seekg(0, std::ios::end);
    const std::streamoff size = tellg();
    seekg(0, std::ios::beg);
    fileSize = size > 0 && size <= static_cast<std::streamoff>(UINT32_MAX) ? static_cast<uint32_t>(size) : 0;
}

KespIStream::~KespIStream() { std::free(buffer); }

uint32_t KespIStream::readBytes(void* destination, uint32_t count) {
    if (!good() || count == 0) return 0;
    read(static_cast<char*>(destination), static_cast<std::streamsize>(count));
    return static_cast<uint32_t>(gcount());
}

uint32_t KespIStream::remaining() {
    if (!good()) return 0;
    const std::streamoff position = tellg();
    if (position < 0 || position >= static_cast<std::streamoff>(fileSize)) return 0;
    return fileSize - static_cast<uint32_t>(position);
}

void KespIStream::skipBytes(uint32_t count) {
    if (!good()) return;
    // Skipping past the end leaves the stream at the end, failed, as a read there would.
    if (count > remaining()) {
        seekg(0, std::ios::end);
        setstate(std::ios::eofbit | std::ios::failbit);
        return;
    }
    seekg(static_cast<std::streamoff>(count), std::ios::cur);
}

uint32_t KespIStream::readBlockHeader() {
    uint32_t id = 0;
    readValue(id);
    readValue(blockSize);
    return id;
}

void KespIStream::skipBlock() { skipBytes(blockSize); }

void KespIStream::readShortText(char (&text)[kShortTextSize]) {
    std::memset(text, 0, sizeof text);
    uint8_t length = 0;
    readValue(length);
    readBytes(text, length);
}

uint32_t KespIStream::readCompressed(void* destination, uint32_t expectedSize) {
    uint32_t compressedSize = 0;
    readValue(compressedSize);
    if (compressedSize == 0) return 0;
    // A payload longer than the rest of the file cannot arrive whole: only what is there is
    // read, so no allocation exceeds the file's own size.
    const uint32_t available = remaining();
    const uint32_t wanted = compressedSize < available ? compressedSize : available;
    if (wanted > 0 && (!buffer || capacity < wanted)) {
        std::free(buffer);
        buffer = static_cast<uint8_t*>(std::malloc(wanted));
        capacity = buffer ? wanted : 0;
        if (!buffer) {
            skipBytes(compressedSize);
            return 0;
        }
    }
    const uint32_t arrived = readBytes(buffer, wanted);
    if (compressedSize > available) setstate(std::ios::eofbit | std::ios::failbit);
    if (arrived == 0) return 0;
    uLongf length = expectedSize;
    uncompress(static_cast<Bytef*>(destination), &length, buffer, arrived);
    return static_cast<uint32_t>(length);
}

void KespIStream::skipCompressed() {
    uint32_t compressedSize = 0;
    readValue(compressedSize);
    skipBytes(compressedSize);
}

}  // namespace kesp
