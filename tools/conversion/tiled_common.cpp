// What the TMX and JSON readers and writers share: number texts, folders, chunks.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "decimal_text.h"
#include "image_file.h"
#include "kesp_map.h"
#include "layer_data.h"
#include "named_file.h"
#include "tiled_files.h"
#include "tool_error.h"

namespace kesp::tool {

std::string compressionOf(DataEncoding encoding) {
    return encoding == DataEncoding::kZlib ? "zlib" : encoding == DataEncoding::kGzip ? "gzip" : "";
}

LayerData encodeLayerData(const TiledMap& map, DataEncoding encoding, int level) {
    // These two encodings carry no prepared texts. For the others each layer adds an entry, even
    // one with no gids, so that positions follow map.layers.
    if (encoding == DataEncoding::kCsv || encoding == DataEncoding::kXml) return {encoding, {}};
    std::vector<const std::vector<uint32_t>*> gids;
    for (const TiledLayer& l : map.layers) gids.push_back(&l.gids);
    return {encoding, encodeBase64Layers(gids, compressionOf(encoding), level)};
}

namespace {

// Tiles of `tile` pixels with `margin` around and `spacing` between in `image` pixels.
uint32_t tilesAcross(uint32_t image, uint32_t tile, uint32_t margin, uint32_t spacing) {
    // The margin is capped at half the image so the subtraction cannot fall below zero. One
    // spacing is added because the last tile has none after it: 102 pixels with tiles of 32,
    // margin 2 and spacing 1 give 99 / 33 = 3.
    const uint64_t inner = image - 2 * uint64_t{std::min(margin, image / 2)} + spacing;
    return tile == 0 ? 0 : static_cast<uint32_t>(inner / (uint64_t{tile} + spacing));
}

}  // namespace

void completeFromImage(TiledTileset& t) {
    uint32_t width = 0, height = 0;
    if (!t.image.empty() && imageSize(imageFileOf(t), width, height) &&
        (width != t.imageWidth || height != t.imageHeight)) {
        // Tiled takes the image's own size, and its columns and tiles from that. An image that
        // holds no whole tile keeps the grid the file says (none of its tiles can be drawn
        // either way), as the conversion to Tiled writes for such an image.
        const bool declared = t.imageWidth != 0 && t.imageHeight != 0;
        // A file that declares no full image size takes the picture's size without further
        // conditions and keeps any columns and tile count it states.
        if (!declared || (width >= t.tileWidth && height >= t.tileHeight)) {
            if (declared) {
                t.declaredImageWidth = t.imageWidth;
                t.declaredImageHeight = t.imageHeight;
                // Zero makes the lines below count the grid again from the new size; the declared
                // size is kept aside first.
                t.columns = 0;
                t.tileCount = 0;
            }
            t.imageWidth = width;
            t.imageHeight = height;
        }
    }
    // Columns must be settled before the tile count, which multiplies them by the rows.
    if (t.columns == 0 && t.imageWidth != 0) t.columns = tilesAcross(t.imageWidth, t.tileWidth, t.margin, t.spacing);
    if (t.tileCount == 0 && t.imageHeight != 0)
        t.tileCount = t.columns * tilesAcross(t.imageHeight, t.tileHeight, t.margin, t.spacing);
}

std::string imageFileOf(const TiledTileset& t) {
    if (t.image.empty()) return std::string();
    return namedFile(t.folder, t.image);
}

TiledTileset readExternalTileset(const std::string& fileName, uint32_t firstGid) {
    const std::vector<uint8_t> bytes = readWholeFile(fileName);
    const std::string content(bytes.begin(), bytes.end());
    // The content decides the format, not the file's extension: a byte order mark and white space
    // are skipped, and a brace means JSON. Anything else, an empty file included, goes to the TSX
    // reader.
    const size_t first = content.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (first != std::string::npos && content[first] == '{') return readTsj(fileName, content, firstGid);
    return readTsx(fileName, content, firstGid);
}

std::string folderOf(const std::string& fileName) {
    const size_t slash = fileName.rfind('/');
    // The slash is kept so that a name can be appended directly: "maps/a.tmx" gives "maps/", and a
    // bare name gives "".
    return slash == std::string::npos ? "" : fileName.substr(0, slash + 1);
}

std::string floatText(float value) { return shortestText(value); }

bool parseFloat(const std::string& text, float& value) {
    const char* begin = text.data();
    if (!text.empty() && text[0] == '+') ++begin;
    const auto [end, error] = readDecimal(begin, text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool parseDouble(const std::string& text, double& value) {
    const char* begin = text.data();
    if (!text.empty() && text[0] == '+') ++begin;
    const auto [end, error] = readDecimal(begin, text.data() + text.size(), value);
    // The whole text must be used up, so "5px" is refused, and so are infinities and NaN, which
    // parseFloat does not test for.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool parseInt(const std::string& text, int64_t& value) {
    const char* begin = text.data();
    // from_chars does not accept a leading plus, so it is stepped over here.
    if (!text.empty() && text[0] == '+') ++begin;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Lays the chunks into one grid that just encloses them all. Chunks of 16 x 16 at (-16, 0) and
// (16, 0) give an origin of (-16, 0) and a layer of 48 x 16, whose middle 16 columns stay empty.
void placeChunks(TiledLayer& layer, const std::vector<Chunk>& chunks, TiledReadBounds& bounds) {
    layer.chunked = true;
    layer.width = layer.height = 0;
    layer.gids.clear();
    if (chunks.empty()) return;
    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (const Chunk& c : chunks) {
        // The limit of 2^40 either way keeps the sums and differences below well within 64 bits.
        if (c.x < -(int64_t{1} << 40) || c.y < -(int64_t{1} << 40) || c.x > (int64_t{1} << 40) ||
            c.y > (int64_t{1} << 40))
            throw ToolError("a chunk lies too far out");
        left = std::min(left, c.x);
        top = std::min(top, c.y);
        right = std::max(right, c.x + c.width);
        bottom = std::max(bottom, c.y + c.height);
    }
    const uint64_t width = static_cast<uint64_t>(right - left), height = static_cast<uint64_t>(bottom - top);
    // Each side is checked against 32 bits before multiplying, so the product cannot overflow 64
    // bits.
    if (width > UINT32_MAX || height > UINT32_MAX || width * height > kMaxLayerCells)
        throw ToolError("layer " + layer.name + " is too large");
    // The cells are charged to the reader's bounds before the grid is allocated.
    bounds.takeCells(width * height, "layer " + layer.name);
    layer.width = static_cast<uint32_t>(width);
    layer.height = static_cast<uint32_t>(height);
    layer.originX = left;
    layer.originY = top;
    // Gid 0 fills the cells that no chunk covers.
    layer.gids.assign(width * height, 0);
    // Subtracting the origin makes each index start at zero: the chunk at x = 16 above begins in
    // column 32. Where chunks overlap, the later one in the list wins.
    for (const Chunk& c : chunks)
        for (uint32_t y = 0; y < c.height; ++y)
            for (uint32_t x = 0; x < c.width; ++x)
                layer.gids[static_cast<size_t>(c.y - top + y) * width + static_cast<size_t>(c.x - left + x)] =
                    c.gids[static_cast<size_t>(y) * c.width + x];
}

}  // namespace kesp::tool
