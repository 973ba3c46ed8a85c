#include "layer_data.h"

#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <memory>

#include "every_core.h"
#include "mapfile/kesp_ostream.h"
#include "tool_error.h"

namespace kesp::tool {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Tiled's layer data is little-endian 32-bit gids: the numbers as they lie in memory on every
// machine the tools are built for, so that data is read into the numbers and written from
// them with no copy.
static_assert(std::endian::native == std::endian::little);

std::vector<uint32_t> gidsFromBytes(const std::string& bytes, uint64_t cells) {
    if (bytes.size() != cells * 4)
        throw ToolError("layer data holds " + std::to_string(bytes.size() / 4) + " tiles where the layer has " +
                        std::to_string(cells));
    std::vector<uint32_t> gids(cells);
    if (cells) std::memcpy(gids.data(), bytes.data(), bytes.size());
    return gids;
}

}  // namespace

std::vector<uint32_t> decodeCsv(const std::string& text, uint64_t cells) {
    std::vector<uint32_t> gids;
    gids.reserve(cells);
    const char* p = text.data();
    const char* end = p + text.size();
    while (true) {
        while (p < end && isSpace(*p)) ++p;
        if (p == end) break;
        if (gids.size() == cells) throw ToolError("layer data holds more tiles than the layer has");
        uint32_t gid = 0;
        const auto [next, error] = std::from_chars(p, end, gid);
        if (error != std::errc()) throw ToolError("layer data is not a list of tile numbers");
        gids.push_back(gid);
        p = next;
        while (p < end && isSpace(*p)) ++p;
        if (p < end && *p == ',') ++p;
        else if (p != end) throw ToolError("layer data is not a list of tile numbers");
    }
    if (gids.size() != cells)
        throw ToolError("layer data holds " + std::to_string(gids.size()) + " tiles where the layer has " +
                        std::to_string(cells));
    return gids;
}

std::vector<uint32_t> decodeBase64Data(const std::string& text, const std::string& compression, uint64_t cells) {
    const std::string bytes = base64Decode(text);
    if (compression.empty() || (cells == 0 && bytes.empty())) return gidsFromBytes(bytes, cells);
    if (compression != "zlib" && compression != "gzip" && compression != "zstd")
        throw ToolError("layer data compressed with " + compression + " cannot be read (zlib, gzip and zstd can)");
    // Decompressed straight into the numbers: a layer's data is never held twice.
    std::vector<uint32_t> gids(cells);
    if (compression == "zstd") decompressZstdExactly(bytes, reinterpret_cast<uint8_t*>(gids.data()), cells * 4);
    else inflateExactly(bytes, reinterpret_cast<uint8_t*>(gids.data()), cells * 4, compression == "gzip");
    return gids;
}

void decompressZstdExactly(const std::string& bytes, uint8_t* out, uint64_t size) {
    if (size > SIZE_MAX) throw ToolError("compressed data too large");
    // The output never passes `size`: more data is an error, not a larger buffer.
    const size_t produced = ZSTD_decompress(out, static_cast<size_t>(size), bytes.data(), bytes.size());
    if (ZSTD_isError(produced))
        throw ToolError(std::string("damaged or too long zstd data: ") + ZSTD_getErrorName(produced));
    if (produced != size)
        throw ToolError("compressed data holds " + std::to_string(produced) + " bytes where " + std::to_string(size) +
                        " belong");
}

std::string encodeCsv(const std::vector<uint32_t>& gids, uint32_t width) {
    std::string out = "\n";
    for (size_t i = 0; i < gids.size(); ++i) {
        out += std::to_string(gids[i]);
        if (i + 1 < gids.size()) out += ',';
        if (width != 0 && (i + 1) % width == 0) out += '\n';
    }
    return out;
}

namespace {

// Compressed layer data is one zlib or gzip stream made in pieces of kDataPiece input bytes
// on every core, as parallel compressors make it: each piece a raw deflate stream primed with
// the 32 KiB before it and ended on a byte boundary (the last one ending the stream), between
// the header and the check value zlib writes. The bytes do not depend on how many cores made
// them, and data of one piece is compressed exactly as zlib alone compresses it with all its
// memory (its fastest way to the same level).
constexpr size_t kDataPiece = size_t{1} << 20;
constexpr size_t kDeflateWindow = size_t{1} << MAX_WBITS;

// A piece's raw deflate stream, and the check value of its input (zlib's or gzip's).
struct Piece {
    std::string deflated;
    uLong check;
};

Piece compressPiece(const uint8_t* bytes, size_t start, size_t size, bool last, bool gzip, int level) {
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
        throw ToolError("cannot compress layer data");
    const size_t primed = std::min(start, kDeflateWindow);
    if (primed != 0) deflateSetDictionary(&z, bytes + start - primed, static_cast<uInt>(primed));
    const size_t room = deflateBound(&z, size) + 64;  // room for the flush's empty block too
    const std::unique_ptr<Bytef[]> out(new Bytef[room]);
    z.next_in = const_cast<Bytef*>(bytes + start);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = out.get();
    z.avail_out = static_cast<uInt>(room);
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool done = last ? result == Z_STREAM_END : result == Z_OK && z.avail_in == 0 && z.avail_out != 0;
    Piece piece{std::string(reinterpret_cast<const char*>(out.get()), z.total_out),
                gzip ? crc32_z(crc32(0, nullptr, 0), bytes + start, size)
                     : adler32_z(adler32(0, nullptr, 0), bytes + start, size)};
    deflateEnd(&z);
    if (!done) throw ToolError("cannot compress layer data");
    return piece;
}

void appendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift);
}

void appendLittleEndian(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>(value >> shift);
}

std::string compressData(const uint8_t* bytes, size_t size, bool gzip, int level) {
    const size_t count = size == 0 ? 1 : (size + kDataPiece - 1) / kDataPiece;
    std::vector<Piece> pieces(count);
    onEveryCore(count, [&](size_t i) {
        const size_t start = i * kDataPiece;
        pieces[i] = compressPiece(bytes, start, std::min(kDataPiece, size - start), i + 1 == count, gzip, level);
    });
    // The header and check value as zlib writes them (gzip: no name, no time, made on Unix).
    const int effective = level == Z_DEFAULT_COMPRESSION ? 6 : level;
    std::string out;
    if (gzip) {
        out = {'\x1f', '\x8b', '\x08', 0, 0, 0, 0, 0, static_cast<char>(effective == 9 ? 2 : effective < 2 ? 4 : 0), 3};
    } else {
        const std::array<uint8_t, 2> header = zlibHeader(level);
        out.assign(header.begin(), header.end());
    }
    uLong check = gzip ? crc32(0, nullptr, 0) : adler32(0, nullptr, 0);
    for (size_t i = 0; i < count; ++i) {
        out += pieces[i].deflated;
        const auto length = static_cast<z_off_t>(std::min(kDataPiece, size - i * kDataPiece));
        check = gzip ? crc32_combine(check, pieces[i].check, length) : adler32_combine(check, pieces[i].check, length);
    }
    if (gzip) {
        appendLittleEndian(out, static_cast<uint32_t>(check));
        appendLittleEndian(out, static_cast<uint32_t>(size));
    } else {
        appendBigEndian(out, static_cast<uint32_t>(check));
    }
    return out;
}

}  // namespace

std::string encodeBase64Data(const std::vector<uint32_t>& gids, const std::string& compression, int level) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(gids.data());
    const size_t size = gids.size() * sizeof(uint32_t);
    if (compression.empty()) return base64Encode({reinterpret_cast<const char*>(bytes), size});
    return base64Encode(compressData(bytes, size, compression == "gzip", level));
}

std::vector<std::string> encodeBase64Layers(const std::vector<const std::vector<uint32_t>*>& layers,
                                            const std::string& compression, int level) {
    std::vector<std::string> texts;
    for (const std::vector<uint32_t>* gids : layers) texts.push_back(encodeBase64Data(*gids, compression, level));
    return texts;
}

std::string base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[group >> 18 & 63];
        out += kAlphabet[group >> 12 & 63];
        out += i + 1 < bytes.size() ? kAlphabet[group >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
    }
    return out;
}

std::string base64Decode(const std::string& text) {
    std::string out;
    uint32_t group = 0;
    int bits = 0;
    size_t padding = 0;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int value = sextet(c);
        if (value < 0 || padding > 0) throw ToolError("malformed base64 data");
        group = group << 6 | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>(group >> bits & 0xFF);
        }
    }
    if (padding > 2 || bits >= 6) throw ToolError("malformed base64 data");
    return out;
}

std::string zlibCompress(const std::string& bytes) {
    uLongf length = compressBound(bytes.size());
    std::string out(length, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(bytes.data()),
                  bytes.size(), Z_BEST_COMPRESSION) != Z_OK)
        throw ToolError("cannot compress");
    out.resize(length);
    return out;
}

void inflateExactly(const std::string& bytes, uint8_t* out, uint64_t size, bool gzip) {
    if (bytes.size() > UINT32_MAX || size > UINT32_MAX) throw ToolError("compressed data too large");
    z_stream z{};
    if (inflateInit2(&z, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK) throw ToolError("cannot decompress");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    uint8_t none = 0;  // zlib refuses a null output even when it is to hold nothing
    z.next_out = out ? out : &none;
    z.avail_out = static_cast<uInt>(size);
    int result = inflate(&z, Z_FINISH);
    // A stream that fills the room without ending may be longer: one byte more shows it.
    bool longer = false;
    if (result == Z_BUF_ERROR && z.avail_out == 0) {
        uint8_t more = 0;
        z.next_out = &more;
        z.avail_out = 1;
        result = inflate(&z, Z_FINISH);
        longer = z.avail_out == 0;
    }
    const uint64_t produced = z.total_out;
    inflateEnd(&z);
    if (longer) throw ToolError("compressed data holds more than the " + std::to_string(size) + " bytes that belong");
    if (result != Z_STREAM_END) throw ToolError("damaged compressed data");
    if (produced != size)
        throw ToolError("compressed data holds " + std::to_string(produced) + " bytes where " + std::to_string(size) +
                        " belong");
}

}  // namespace kesp::tool
