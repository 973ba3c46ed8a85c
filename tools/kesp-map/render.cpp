#include "render.h"

#include <algorithm>

#include "tool_error.h"

namespace kesp::tool {

namespace {

struct Canvas {
    Image image;

    // Source-over of one straight-alpha pixel with the given extra opacity.
    void blend(int64_t x, int64_t y, const uint8_t* source, float opacity) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
        uint8_t* d = &image.rgba[(static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 4];
        const float a = source[3] / 255.0f * opacity;
        if (a <= 0) return;
        if (a >= 1) {
            std::copy_n(source, 4, d);
            return;
        }
        const float da = d[3] / 255.0f;
        const float outA = a + da * (1 - a);
        for (int c = 0; c < 3; ++c)
            d[c] = static_cast<uint8_t>((source[c] * a + d[c] * da * (1 - a)) / outA + 0.5f);
        d[3] = static_cast<uint8_t>(outA * 255 + 0.5f);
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
        if (width * height > (uint64_t{1} << 28)) throw ToolError("the map is too large to draw");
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
        return std::move(canvas_.image);
    }

private:
    const Image* tilesetImage(uint32_t index) {
        const auto cached = images_.find(index);
        if (cached != images_.end()) return &cached->second;
        const auto given = options_.tilesetImages.find(index);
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
        const float opacity = std::clamp(layer.opacity, 0.0f, 1.0f);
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

    void drawGrid(const Layer& layer, int64_t originX, int64_t originY, float opacity) {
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
                        canvas_.blend(dx + px, dy + py, p, opacity);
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
