#include "mapfile/kesp_ostream.h"

#include <zlib.h>

#include <cstdlib>

namespace kesp {

namespace {
// Level 10 is the strongest the settings offer; zlib's strongest is 9.
int zlibLevel(int32_t level) { return level < 0 ? 0 : level > Z_BEST_COMPRESSION ? Z_BEST_COMPRESSION : level; }
}  // namespace

KespOStream::KespOStream(const char* fileName, int32_t level_)
    : std::ofstream(fileName, std::ios::out | std::ios::binary | std::ios::trunc), level(level_) {}

KespOStream::~KespOStream() { std::free(buffer); }

void KespOStream::writeBytes(const void* bytes, uint32_t count) {
    write(static_cast<const char*>(bytes), static_cast<std::streamsize>(count));
}

void KespOStream::writeShortText(const char* text, uint8_t length) {
    writeValue(length);
    writeBytes(text, length);
}

void KespOStream::writeLongText(const char* text, uint32_t length) {
    writeValue(length);
    writeBytes(text, length);
}

void KespOStream::beginBlock(uint32_t id) {
    writeValue(id);
    blockStart = static_cast<uint32_t>(tellp());
    writeValue(uint32_t{0});
}

void KespOStream::endBlock() {
    const std::streampos end = tellp();
    seekp(blockStart);
    writeValue(static_cast<uint32_t>(end) - blockStart - 4);
    seekp(end);
}

void KespOStream::writeCompressed(const void* data, uint32_t size) {
    if (!data || size == 0) {
        writeValue(uint32_t{0});
        return;
    }
    const uLong bound = compressBound(size);
    if (!buffer || capacity < bound) {
        std::free(buffer);
        buffer = static_cast<uint8_t*>(std::malloc(bound));
        capacity = buffer ? static_cast<uint32_t>(bound) : 0;
    }
    uLongf length = bound;
    // A payload the compressor could not finish is stored empty rather than as a
    // stream no reader could inflate.
    if (!buffer || compress2(buffer, &length, static_cast<const Bytef*>(data), size,
                             zlibLevel(level)) != Z_OK) {
        writeValue(uint32_t{0});
        return;
    }
    writeValue(static_cast<uint32_t>(length));
    writeBytes(buffer, static_cast<uint32_t>(length));
}

}  // namespace kesp
