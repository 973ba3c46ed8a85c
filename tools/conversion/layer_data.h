#pragma once
// Tile layer data in the encodings Tiled writes: CSV, and base64 of little-endian 32-bit
// gids, uncompressed or compressed with zlib or gzip. Decoding checks every count and size
// against the layer's and throws ToolError on anything else.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kesp::tool {

std::vector<uint32_t> decodeCsv(const std::string& text, uint64_t cells);
// compression: "", "zlib", "gzip" or "zstd".
std::vector<uint32_t> decodeBase64Data(const std::string& text, const std::string& compression, uint64_t cells);

// zlib's levels for compressed layer data: its default for files that are kept, and its
// fastest for a map that Tiled reads at once and compresses anew whenever it writes it.
constexpr int kKeptDataLevel = -1;
constexpr int kFastestDataLevel = 1;

std::string encodeCsv(const std::vector<uint32_t>& gids, uint32_t width);
std::string encodeBase64Data(const std::vector<uint32_t>& gids, const std::string& compression,
                             int level = kKeptDataLevel);
// encodeBase64Data over several layers' gids. Compressed data is made on every core: one
// stream in pieces of 1 MiB, each primed with the 32 KiB before it, the same bytes however
// many cores make them.
std::vector<std::string> encodeBase64Layers(const std::vector<const std::vector<uint32_t>*>& layers,
                                            const std::string& compression, int level);

std::string base64Encode(std::string_view bytes);
std::string base64Decode(const std::string& text);  // white space skipped; throws when malformed
// zlib streams for the tool's own properties.
std::string zlibCompress(const std::string& bytes);
// Inflates a zlib (or gzip) stream into exactly `size` bytes at `out`; throws ToolError for
// a damaged stream or one that holds more or fewer bytes, stopping at the first too many.
void inflateExactly(const std::string& bytes, uint8_t* out, uint64_t size, bool gzip);
// The same for a zstd stream (one frame or more).
void decompressZstdExactly(const std::string& bytes, uint8_t* out, uint64_t size);

}  // namespace kesp::tool
