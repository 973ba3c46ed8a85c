/*
 * Gathers small writes in writeBuffer_ and sends them through flush() to one sink: a file, a
 * growing memory block, or a comparison with expected bytes. position_ counts what callers have
 * written, and the sink lags behind it by pending_ bytes, so code that moves the sink must flush
 * first. beginBlock and endBlock share the single blockStart_, so a block must end before the next
 * begins. Compressed payloads come from the source, the checker or zlib, and end up in writeValue
 * and writeBytes like other data. Once failed_ is set it stays set, and finish() reports it.
 */
#include "mapfile/kesp_ostream.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace kesp {

int compressorLevel(int32_t level) {
    return level < 0 ? 0 : level > Z_BEST_COMPRESSION ? Z_BEST_COMPRESSION : level;
}

// For level 6 the method and window give 0x7800 and class 2 adds 0x80, making 0x7880. That leaves
// 3 when divided by 31, so 28 is added and the result is 0x789C, a multiple of 31 as the zlib
// format demands. The addition is at most 31, so it stays in the low five bits and cannot disturb
// the class.
std::array<uint8_t, 2> zlibHeader(int zlibLevel) {
    const int level = zlibLevel == Z_DEFAULT_COMPRESSION ? 6 : zlibLevel;
    const unsigned levelClass = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    unsigned header = (Z_DEFLATED + ((MAX_WBITS - 8) << 4)) << 8 | levelClass << 6;
    header += 31 - header % 31;
    return {static_cast<uint8_t>(header >> 8), static_cast<uint8_t>(header)};
}

bool compressesTo(const void* data, uint32_t size, int32_t level, const uint8_t* expected, uint32_t length) {
    const std::array<uint8_t, 2> header = zlibHeader(compressorLevel(level));
    if (length < header.size() || std::memcmp(expected, header.data(), header.size()) != 0) return false;
    z_stream z{};
    if (deflateInit(&z, compressorLevel(level)) != Z_OK) return false;
    z.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    z.avail_in = size;
    uint8_t slice[4096];
    uint32_t made = 0;
    int result = Z_OK;
    bool same = true;
    // deflate returns Z_OK while it still has output for another slice and Z_STREAM_END once the
    // stream is complete; any other result ends the loop and makes the answer false.
    while (same && result == Z_OK) {
        z.next_out = slice;
        z.avail_out = sizeof slice;
        result = deflate(&z, Z_FINISH);
        const uint32_t count = static_cast<uint32_t>(sizeof slice - z.avail_out);
        // made never exceeds length while same holds, so the subtraction cannot wrap, and the size
        // test runs first to keep memcmp inside the expected bytes.
        same = count <= length - made && std::memcmp(slice, expected + made, count) == 0;
        made += count;
    }
    deflateEnd(&z);
    // The length test rejects expected bytes that merely begin with this stream and go on after
    // it.
    return same && result == Z_STREAM_END && made == length;
}

KespOStream::KespOStream(const char* fileName, int32_t level)
    : file_(platform::File::createForWriting(fileName)), level_(level) {}

KespOStream::KespOStream(int32_t level) : level_(level), toMemory_(true) {}

KespOStream::KespOStream(int32_t level, const uint8_t* expected, uint32_t expectedSize)
    : level_(level), toMemory_(true), expected_(expected), expectedSize_(expectedSize) {}

KespOStream::KespOStream(int32_t level, const uint8_t* expected, uint32_t expectedSize, PayloadDeferral defer,
                         void* context)
    : level_(level), toMemory_(true), expected_(expected), expectedSize_(expectedSize), defer_(defer),
      deferContext_(context) {}

KespOStream::~KespOStream() {
    finish();
    std::free(buffer_);
    std::free(memory_);
}

// Writes at memoryPosition_, which can lie before the end when endBlock patches a size.
// memorySize_ therefore only grows, to the furthest byte reached, and overwriting four bytes in
// the middle does not shorten the result.
bool KespOStream::sinkWrite(const void* bytes, uint32_t count) {
    if (!toMemory_) return file_.write(bytes, count);
    if (count > UINT32_MAX - memoryPosition_) return false;  // past the 4 GiB a map file can span
    const uint32_t end = memoryPosition_ + count;
    if (expected_) {
        // The bound is tested before the comparison, so output longer than the expected file fails
        // without reading past it.
        if (end > expectedSize_ || std::memcmp(expected_ + memoryPosition_, bytes, count) != 0) return false;
        memoryPosition_ = end;
        if (end > memorySize_) memorySize_ = end;
        return true;
    }
    if (end > memoryCapacity_) {
        // Capacity doubles, or jumps to the needed end when that is larger: from 8192, an end of
        // 10000 gives 16384 and an end of 20000 gives 20000. Above half the 32-bit range it goes
        // to the maximum, because doubling would wrap.
        const uint32_t grown = memoryCapacity_ > UINT32_MAX / 2 ? UINT32_MAX : memoryCapacity_ * 2;
        const uint32_t capacity = end > grown ? end : grown;
        // When realloc fails the old block is still held by memory_, and the destructor frees it.
        auto* larger = static_cast<uint8_t*>(std::realloc(memory_, capacity));
        if (!larger) return false;
        memory_ = larger;
        memoryCapacity_ = capacity;
    }
    std::memcpy(memory_ + memoryPosition_, bytes, count);
    memoryPosition_ = end;
    if (end > memorySize_) memorySize_ = end;
    return true;
}

bool KespOStream::sinkSeek(uint32_t position) {
    if (!toMemory_) return file_.seek(position);
    // Seeking is limited to bytes already written, so memory never contains an unwritten gap.
    if (position > memorySize_) return false;
    memoryPosition_ = position;
    return true;
}

// The buffer is emptied even when the sink refuses it; failed_ then keeps later writes out.
void KespOStream::flush() {
    if (pending_ > 0 && !sinkWrite(writeBuffer_, pending_)) failed_ = true;
    pending_ = 0;
}

bool KespOStream::finish() {
    if (toMemory_) {
        flush();
        // Expected bytes that match so far but continue further are caught by the size comparison.
        return !failed_ && (!expected_ || memorySize_ == expectedSize_);
    }
    if (!file_.isOpen()) return false;
    flush();
    if (!failed_ && !file_.sync()) failed_ = true;
    // The file is closed even after a failed write or sync, and both outcomes count in the result.
    const bool closed = file_.close();
    return closed && !failed_;
}

void KespOStream::writeBytes(const void* bytes, uint32_t count) {
    if (!good() || count == 0) return;  // after a failed write the file is lost anyway
    // With 8000 bytes pending, a write of 300 does not fit in 8192, so the buffer goes out first
    // and the 300 start a new one. A value smaller than the buffer is thus never split between two
    // flushes, which endBlock relies on.
    if (pending_ + count > kWriteBufferSize) flush();
    if (failed_) return;
    // The buffer is empty here, so writing straight to the sink keeps the bytes in order.
    if (count >= kWriteBufferSize) {
        if (!sinkWrite(bytes, count)) failed_ = true;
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
    // The size is patched in when the block ends. Until then a checking stream holds the
    // file's own size there, so that what it compares before the block ends can match; the
    // patch is compared too.
    uint32_t size = 0;
    // expectedSize_ is compared with the field's size first, since the unsigned subtraction would
    // wrap for a shorter file.
    if (expected_ && expectedSize_ >= sizeof size && position_ <= expectedSize_ - sizeof size)
        std::memcpy(&size, expected_ + position_, sizeof size);
    writeValue(size);
}

// The size counts neither the id nor the size field: a field at 100 and a position of 130 give 26.
void KespOStream::endBlock() {
    if (!good()) return;
    const uint32_t size = position_ - blockStart_ - 4;
    const uint32_t buffered = position_ - pending_;
    // buffered is the file offset of the buffer's first byte. With position_ 6000 and 1500 pending
    // it is 4500, so a size field at 5000 is still in memory and is patched at index 500 without a
    // seek.
    if (blockStart_ >= buffered) {
        std::memcpy(writeBuffer_ + (blockStart_ - buffered), &size, sizeof size);
        return;
    }
    flush();
    // The flush has brought the sink to position_; after the patch it must return there, or the
    // next write would land inside the block.
    if (!sinkSeek(blockStart_) || !sinkWrite(&size, sizeof size) || !sinkSeek(position_)) failed_ = true;
}

void KespOStream::writeCompressed(const void* data, uint32_t size) {
    if (!good()) return;  // nothing more reaches the file: no work for the compressor
    // An empty payload is a zero length with nothing after it, which KespIStream::readCompressed
    // reads back as no bytes.
    if (!data || size == 0) {
        writeValue(uint32_t{0});
        return;
    }
    if (source_) {
        const uint8_t* bytes = nullptr;
        uint32_t length = 0;
        if (!source_(sourceContext_, data, size, &bytes, &length)) {
            failed_ = true;
            return;
        }
        writeValue(length);
        writeBytes(bytes, length);
        return;
    }
    // Stored payloads (level 0) are laid out by the room zlib is given: they are made as a
    // save makes them.
    if (expected_ && compressorLevel(level_) > 0) {
        checkCompressed(data, size);
        return;
    }
    // compressBound is the largest size the result can have, so compress2 cannot run out of room.
    // The buffer's old content is not needed, hence free and malloc rather than a copying realloc.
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
                              compressorLevel(level_)) != Z_OK) {
        failed_ = true;
        return;
    }
    writeValue(static_cast<uint32_t>(length));
    writeBytes(buffer_, static_cast<uint32_t>(length));
}

void KespOStream::checkCompressed(const void* data, uint32_t size) {
    uint32_t length = 0;
    // position_ includes bytes still in the write buffer, so it is the payload's offset in the
    // expected file even before those bytes are compared.
    if (position_ > expectedSize_ || expectedSize_ - position_ < sizeof length) {
        failed_ = true;
        return;
    }
    std::memcpy(&length, expected_ + position_, sizeof length);
    const uint32_t start = position_ + sizeof length;
    if (length > expectedSize_ - start) {
        failed_ = true;
        return;
    }
    if (defer_) {
        // The deferred check's outcome does not reach finish(); the caller must combine the two,
        // and must keep data alive until its check has run.
        defer_(deferContext_, DeferredPayload{data, size, start, length});
    } else if (!compressesTo(data, size, level_, expected_ + start, length)) {
        failed_ = true;
        return;
    }
    // The payload is settled or deferred by now. Writing the expected bytes themselves matches
    // trivially and moves the position past them, so that what follows is compared at the right
    // offset.
    writeValue(length);
    writeBytes(expected_ + start, length);
}

}  // namespace kesp
