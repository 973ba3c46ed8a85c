#include "render.h"

#include <algorithm>
#include <cmath>

#include "tool_error.h"

namespace kesp::tool {

namespace {

// The picture is composed as Tiled draws it, in 8-bit premultiplied colour with rounded
// products, so that both give the same pixels; it is made straight again at the end.
struct Canvas {
    Image image;

    // x * a / 255, rounded as the composition rounds it.
    static uint8_t times(uint32_t x, uint32_t a) { return mix(x * a); }

    // t / 255, rounded as the composition rounds it, for t up to 255 * 255.
    static uint8_t mix(uint32_t t) { return static_cast<uint8_t>((t + (t >> 8) + 0x80) >> 8); }

    // A layer's opacity as the 0-255 factor of the composition, 256 for none.
    static uint32_t opacityFactor(float opacity) {
        const uint32_t steps = static_cast<uint32_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 256));
        return steps == 256 ? 256 : steps * 255 >> 8;
    }

    // Source-over of one straight-alpha pixel with the layer's opacity factor. A pixel of an
    // image without alpha channel is mixed with what is under it in one rounded step.
    void blend(int64_t x, int64_t y, const uint8_t* source, uint32_t opacity, bool opaqueImage) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
        uint8_t* d = &image.rgba[(static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 4];
        if (opaqueImage) {
            if (opacity == 256) std::copy_n(source, 4, d);
            else
                for (int c = 0; c < 4; ++c) d[c] = mix(source[c] * opacity + d[c] * (255 - opacity));
            return;
        }
        uint8_t s[4] = {times(source[0], source[3]), times(source[1], source[3]), times(source[2], source[3]), source[3]};
        if (opacity != 256)
            for (uint8_t& c : s) c = times(c, opacity);
        if (s[3] == 0 && s[0] == 0 && s[1] == 0 && s[2] == 0) return;
        const uint32_t rest = 255u - s[3];
        for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(s[c] + times(d[c], rest));
    }

    Image straight() {
        for (size_t at = 0; at < image.rgba.size(); at += 4) {
            uint8_t* p = &image.rgba[at];
            const uint32_t a = p[3];
            if (a == 255) continue;
            for (int c = 0; c < 3; ++c) p[c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (p[c] * 255u + a / 2) / a));
        }
        return std::move(image);
    }
};

class Renderer {
public:
    Renderer(const KespMap& map, const RenderOptions& options) : map_(map), options_(options) {}

    Image render() {
        uint64_t width = 0, height = 0;
        for (const Layer* l = map_.layers->first; l != map_.layers->last; ++l) {
            width = std::max<uint64_t>(width, uint64_t{l->width} * l->tileWidth);
            height = std::max<uint64_t>(height, uint64_t{l->height} * l->tileHeight);
        }
        if (width * height > kMaxImagePixels) throw ToolError("the map is too large to draw");
        canvas_.image.width = static_cast<uint32_t>(width);
        canvas_.image.height = static_cast<uint32_t>(height);
        canvas_.image.rgba.assign(width * height * 4, 0);
        for (uint32_t i = 0; i < arrayCount(*map_.layers); ++i) {
            const Layer& layer = map_.layers->first[i];
            const bool chosen = options_.layers.empty()
                                    ? layer.visible != 0
                                    : std::find(options_.layers.begin(), options_.layers.end(), i) != options_.layers.end();
            if (chosen) drawLayer(layer);
        }
        return canvas_.straight();
    }

private:
    const Image* tilesetImage(uint32_t index) {
        const auto cached = images_.find(index);
        if (cached != images_.end()) return &cached->second;
        const auto given = options_.tilesetImages.find(index);
        const auto made = options_.madeImages.find(index);
        if (given == options_.tilesetImages.end() && made != options_.madeImages.end()) return &made->second;
        std::string path;
        if (given != options_.tilesetImages.end()) path = given->second;
        else if (index < arrayCount(*map_.tilesets)) path = map_.tilesets->first[index].path;
        if (path.empty())
            throw ToolError("tileset " + std::to_string(index) + " has no image to draw with (give one with --tileset " +
                            std::to_string(index) + "=FILE)");
        return &images_.emplace(index, loadImage(path)).first->second;
    }

    uint32_t transparentColor(uint32_t index) const {
        return index < arrayCount(*map_.tilesets) ? map_.tilesets->first[index].transparentColor : kDefaultTransparentColor;
    }

    // The tileset of a cell: the layer's, or the one its tileset sub-layer names there.
    uint32_t cellTileset(const Layer& layer, uint64_t cell) const {
        if (layer.tilesetLink >= arrayCount(layer.subLayers)) return layer.tilesetIndex;
        const SubLayer& s = layer.subLayers.first[layer.tilesetLink];
        return s.cells ? s.cells[cell << s.slotShift] : layer.tilesetIndex;
    }

    void drawLayer(const Layer& layer) {
        if (!layer.tiles || layer.tileWidth == 0 || layer.tileHeight == 0) return;
        const uint32_t opacity = Canvas::opacityFactor(layer.opacity);
        const int64_t spanX = int64_t{layer.width} * layer.tileWidth, spanY = int64_t{layer.height} * layer.tileHeight;
        // A wrapping layer repeats: it is drawn at every shift that reaches the picture.
        for (int64_t oy : placements(layer.offsetY, spanY, layer.wrapY != 0, canvas_.image.height))
            for (int64_t ox : placements(layer.offsetX, spanX, layer.wrapX != 0, canvas_.image.width))
                drawGrid(layer, ox, oy, opacity);
    }

    static std::vector<int64_t> placements(int64_t offset, int64_t span, bool wrap, int64_t size) {
        if (!wrap) return {offset};
        int64_t start = (offset % span + span) % span;
        if (start > 0) start -= span;
        std::vector<int64_t> at;
        for (int64_t p = start; p < size; p += span) at.push_back(p);
        return at;
    }

    void drawGrid(const Layer& layer, int64_t originX, int64_t originY, uint32_t opacity) {
        for (uint32_t y = 0; y < layer.height; ++y)
            for (uint32_t x = 0; x < layer.width; ++x) {
                const uint64_t cell = uint64_t{y} * layer.width + x;
                const Tile tile = layer.tiles[cell];
                if (tile.column == kNoTileByte || tile.row == kNoTileByte) continue;
                const uint32_t index = cellTileset(layer, cell);
                const Image& source = *tilesetImage(index);
                const uint32_t color = transparentColor(index);
                const uint64_t sx = uint64_t{tile.column} * layer.tileWidth, sy = uint64_t{tile.row} * layer.tileHeight;
                if (sx + layer.tileWidth > source.width || sy + layer.tileHeight > source.height) continue;
                const int64_t dx = originX + int64_t{x} * layer.tileWidth, dy = originY + int64_t{y} * layer.tileHeight;
                for (uint32_t py = 0; py < layer.tileHeight; ++py)
                    for (uint32_t px = 0; px < layer.tileWidth; ++px) {
                        const uint8_t* p = &source.rgba[((sy + py) * source.width + sx + px) * 4];
                        const uint32_t rgb = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
                        if (rgb == (color & 0xFFFFFF)) continue;
                        canvas_.blend(dx + px, dy + py, p, opacity, source.opaque);
                    }
            }
    }

    const KespMap& map_;
    const RenderOptions& options_;
    Canvas canvas_;
    std::map<uint32_t, Image> images_;
};

}  // namespace

Image renderMap(const KespMap& map, const RenderOptions& options) { return Renderer(map, options).render(); }

}  // namespace kesp::tool
