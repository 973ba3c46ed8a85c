#include "mapfile/kesp_istream.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

// From zlib 1.2.9 on, uncompress reports in its length how many bytes it wrote also when
// it fails; a grid's unwritten tail is completed from that count.
static_assert(ZLIB_VERNUM >= 0x1290, "zlib 1.2.9 or later is needed");

namespace kesp {

KespIStream::KespIStream(const char* fileName) : file_(platform::File::openForReading(fileName)) {
    // Every size the file declares is checked against this one: without it nothing is read.
    if (file_.isOpen() && !file_.size(fileSize_)) markReadError();
}

KespIStream::~KespIStream() { std::free(buffer_); }

void KespIStream::markEnd() {
    failed_ = true;
    atEnd_ = true;
}

void KespIStream::markReadError() {
    failed_ = true;
    readError_ = true;
}

uint32_t KespIStream::readBytes(void* destination, uint32_t count) {
    if (!good() || count == 0) return 0;
    auto* out = static_cast<uint8_t*>(destination);
    uint32_t done = readEnd_ - readNext_ < count ? readEnd_ - readNext_ : count;
    std::memcpy(out, readBuffer_ + readNext_, done);
    readNext_ += done;
    if (done < count) {
        // The read buffer is empty now: large reads go straight to the destination.
        const uint32_t rest = count - done;
        if (rest >= kReadBufferSize) {
            done += file_.read(out + done, rest);
        } else {
            readNext_ = 0;
            readEnd_ = file_.read(readBuffer_, kReadBufferSize);
            const uint32_t taken = readEnd_ < rest ? readEnd_ : rest;
            std::memcpy(out + done, readBuffer_, taken);
            readNext_ = taken;
            done += taken;
        }
    }
    position_ += done;
    if (done < count) {
        if (position_ < fileSize_) markReadError();
        markEnd();
    }
    return done;
}

uint32_t KespIStream::remaining() const {
    if (!good() || position_ >= fileSize_) return 0;
    return fileSize_ - position_;
}

void KespIStream::skipBytes(uint32_t count) {
    if (!good()) return;
    // Skipping past the end leaves the stream at the end, failed, as a read there would.
    if (count > remaining()) {
        position_ = fileSize_;
        readNext_ = readEnd_ = 0;
        markEnd();
        return;
    }
    position_ += count;
    if (count <= readEnd_ - readNext_) {
        readNext_ += count;
        return;
    }
    readNext_ = readEnd_ = 0;
    if (!file_.seek(position_)) markReadError();
}

BlockHeader KespIStream::readBlockHeader() {
    BlockHeader header{0, 0};
    readValue(header.id);
    readValue(header.size);
    return header;
}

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
    if (wanted > 0 && (!buffer_ || capacity_ < wanted)) {
        std::free(buffer_);
        buffer_ = static_cast<uint8_t*>(std::malloc(wanted));
        capacity_ = buffer_ ? wanted : 0;
        if (!buffer_) {
            outOfMemory_ = true;
            skipBytes(compressedSize);
            return 0;
        }
    }
    const uint32_t arrived = readBytes(buffer_, wanted);
    if (compressedSize > available) markEnd();
    if (arrived == 0) return 0;
    uLongf length = expectedSize;
    if (uncompress(static_cast<Bytef*>(destination), &length, buffer_, arrived) == Z_MEM_ERROR) outOfMemory_ = true;
    return static_cast<uint32_t>(length);
}

void KespIStream::skipCompressed() {
    uint32_t compressedSize = 0;
    readValue(compressedSize);
    skipBytes(compressedSize);
}

}  // namespace kesp
