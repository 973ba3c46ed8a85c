#include "mapfile/kesp_ostream.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace kesp {

namespace {
// Level 10 is the strongest the settings offer; zlib's strongest is 9.
int zlibLevel(int32_t level) { return level < 0 ? 0 : level > Z_BEST_COMPRESSION ? Z_BEST_COMPRESSION : level; }
}  // namespace

KespOStream::KespOStream(const char* fileName, int32_t level)
    : file_(platform::File::createForWriting(fileName)), level_(level) {}

KespOStream::~KespOStream() {
    finish();
    std::free(buffer_);
}

void KespOStream::flush() {
    if (pending_ > 0 && !file_.write(writeBuffer_, pending_)) failed_ = true;
    pending_ = 0;
}

bool KespOStream::finish() {
    if (!file_.isOpen()) return false;
    flush();
    if (!failed_ && !file_.sync()) failed_ = true;
    const bool closed = file_.close();
    return closed && !failed_;
}

void KespOStream::writeBytes(const void* bytes, uint32_t count) {
    if (!good() || count == 0) return;  // after a failed write the file is lost anyway
    if (pending_ + count > kWriteBufferSize) flush();
    if (failed_) return;
    if (count >= kWriteBufferSize) {
        if (!file_.write(bytes, count)) failed_ = true;
    } else {
        std::memcpy(writeBuffer_ + pending_, bytes, count);
        pending_ += count;
    }
    position_ += count;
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
    blockStart_ = position_;
    writeValue(uint32_t{0});
}

void KespOStream::endBlock() {
    if (!good()) return;
    const uint32_t size = position_ - blockStart_ - 4;
    const uint32_t buffered = position_ - pending_;
    if (blockStart_ >= buffered) {
        std::memcpy(writeBuffer_ + (blockStart_ - buffered), &size, sizeof size);
        return;
    }
    flush();
    if (!file_.seek(blockStart_) || !file_.write(&size, sizeof size) || !file_.seek(position_)) failed_ = true;
}

void KespOStream::writeCompressed(const void* data, uint32_t size) {
    if (!data || size == 0) {
        writeValue(uint32_t{0});
        return;
    }
    const uLong bound = compressBound(size);
    if (!buffer_ || capacity_ < bound) {
        std::free(buffer_);
        buffer_ = static_cast<uint8_t*>(std::malloc(bound));
        capacity_ = buffer_ ? static_cast<uint32_t>(bound) : 0;
    }
    uLongf length = bound;
    // A payload the compressor could not finish would be lost from the file: the file
    // fails as it would on a failed write.
    if (!buffer_ || compress2(buffer_, &length, static_cast<const Bytef*>(data), size,
                              zlibLevel(level_)) != Z_OK) {
        failed_ = true;
        return;
    }
    writeValue(static_cast<uint32_t>(length));
    writeBytes(buffer_, static_cast<uint32_t>(length));
}

}  // namespace kesp
