/*
 * Builds one RGBA picture by walking the map's layers in order and composing their tiles over what
 * is already there. Each layer passes from its placements to its grid of cells and then to single
 * tiles, which are clipped to the picture and handed row by row to composeRun. The picture and the
 * cache of loaded tileset images are shared by all these steps. The picture must have its size
 * before the first tile is drawn, because clipping relies on its width and height.
 */
#include "render.h"

#include <algorithm>
#include <optional>

#include "conversion.h"
#include "sub_layer_values.h"
#include "tiled_composition.h"
#include "tool_error.h"
#include "value_tiles.h"

namespace kesp::tool {

namespace {

class Renderer {
public:
    Renderer(const KespMap& map, const RenderOptions& options) : map_(map), options_(options) {}

    // Layers 20 cells of 16 pixels and 10 cells of 48 pixels wide give a picture 480 wide. Offsets
    // do not count towards the size, so what a shifted layer pushes past the edge is cut off.
    Image render() {
        uint64_t width = 0, height = 0;
        for (const Layer* l = map_.layers->first; l != map_.layers->last; ++l) {
            width = std::max<uint64_t>(width, uint64_t{l->width} * l->tileWidth);
            height = std::max<uint64_t>(height, uint64_t{l->height} * l->tileHeight);
        }
        if (width * height > kMaxImagePixels) throw ToolError("the map is too large to draw");
        picture_.width = static_cast<uint32_t>(width);
        picture_.height = static_cast<uint32_t>(height);
        // All zero bytes make every pixel fully transparent, so places that no layer covers stay
        // so.
        picture_.rgba.assign(width * height * 4, 0);
        const GridSize grid = tiledGridOf(map_);
        const SubLayerPainting painting =
            options_.subLayers ? planSubLayerPainting(*map_.layers, grid.width, grid.height) : SubLayerPainting{};
        const Image valueTiles = painting.values.empty() ? Image{} : drawValueTiles(painting.values, grid.width, grid.height);
        for (uint32_t i = 0; i < arrayCount(*map_.layers); ++i) {
            const Layer& layer = map_.layers->first[i];
            const bool named = std::find(options_.layers.begin(), options_.layers.end(), i) != options_.layers.end();
            // Naming a layer draws it even when it is hidden; visibility decides only when no
            // layers are named.
            if (options_.layers.empty() ? layer.visible != 0 : named) drawLayer(layer);
            // Each sub-layer is a Tiled layer of its own, shown whether its layer is or not.
            if (!painting.values.empty() && (options_.layers.empty() || named))
                drawSubLayers(layer, painting.painted[i], painting.tileOf, valueTiles, grid);
        }
        // A member is not moved out on return by itself, so the move spares a copy of the pixels.
        // It also means that render can be called only once per Renderer.
        return std::move(picture_);
    }

private:
    // An image given in the options comes first, then one made for this position, then the path in
    // the map. The returned pointer stays good while other images load, since inserting into a
    // std::map does not move its entries.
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
        // Cells lie 2^slotShift entries apart: with a shift of 2, cell 5 reads entry 20.
        return s.cells ? s.cells[cell << s.slotShift] : layer.tilesetIndex;
    }

    void drawLayer(const Layer& layer) {
        if (!layer.tiles || layer.tileWidth == 0 || layer.tileHeight == 0) return;
        const uint32_t alphaFactor = layerAlphaFactor(layer.opacity);
        const int64_t spanX = int64_t{layer.width} * layer.tileWidth, spanY = int64_t{layer.height} * layer.tileHeight;
        // A wrapping layer repeats: it is drawn at every shift that reaches the picture.
        for (int64_t oy : placements(layer.offsetY, spanY, layer.wrapY != 0, picture_.height))
            for (int64_t ox : placements(layer.offsetX, spanX, layer.wrapX != 0, picture_.width))
                drawGrid(layer, ox, oy, alphaFactor);
    }

    // For a wrapping layer, span must be above zero, as it is both divisor and step. Offset 10
    // with span 64 and size 100 gives -54, 10 and 74.
    static std::vector<int64_t> placements(int64_t offset, int64_t span, bool wrap, int64_t size) {
        if (!wrap) return {offset};
        // The remainder of a negative offset is negative in C++, hence the second step: -70 with
        // span 64 becomes -6, then 58, and the first placement is -6.
        int64_t start = (offset % span + span) % span;
        if (start > 0) start -= span;
        std::vector<int64_t> at;
        for (int64_t p = start; p < size; p += span) at.push_back(p);
        return at;
    }

    void drawGrid(const Layer& layer, int64_t originX, int64_t originY, uint32_t alphaFactor) {
        for (uint32_t y = 0; y < layer.height; ++y)
            for (uint32_t x = 0; x < layer.width; ++x) {
                const uint64_t cell = uint64_t{y} * layer.width + x;
                const Tile tile = layer.tiles[cell];
                // Skipping empty cells before the tileset is looked up means that a tileset no
                // filled cell uses needs no image.
                if (tile.column == kNoTileByte || tile.row == kNoTileByte) continue;
                const uint32_t index = cellTileset(layer, cell);
                const Image& source = *tilesetImage(index);
                const uint64_t sx = uint64_t{tile.column} * layer.tileWidth, sy = uint64_t{tile.row} * layer.tileHeight;
                // drawTile does not check the source's bounds, so a tile that is not wholly inside
                // the image is left out here. In an image 100 wide, column 3 of 32-pixel tiles
                // would end at 128 and is skipped.
                if (sx + layer.tileWidth > source.width || sy + layer.tileHeight > source.height) continue;
                drawTile(source, transparentColor(index), sx, sy, layer.tileWidth, layer.tileHeight,
                         originX + int64_t{x} * layer.tileWidth, originY + int64_t{y} * layer.tileHeight, alphaFactor);
            }
    }

    // The value tiles of each painted sub-layer over the layer's cells, on the map's grid, where
    // a cell holds other than the default.
    void drawSubLayers(const Layer& layer, const std::vector<bool>& painted, const std::map<int64_t, uint32_t>& tileOf,
                       const Image& valueTiles, const GridSize& grid) {
        uint32_t s = 0;
        for (const SubLayer* sub = layer.subLayers.first; sub != layer.subLayers.last; ++sub, ++s) {
            if (!painted[s] || !sub->cells) continue;
            const int64_t fallback = defaultCellValue(*sub);
            for (uint32_t y = 0; y < layer.height; ++y)
                for (uint32_t x = 0; x < layer.width; ++x) {
                    const int64_t value = cellValue(*sub, uint64_t{y} * layer.width + x);
                    if (value == fallback) continue;
                    // Throws if the plan lacks the value, so the plan must hold every non-default
                    // value of a painted sub-layer.
                    const uint32_t tile = tileOf.at(value);
                    // Value tiles have no transparent colour and are drawn at the full factor of
                    // 255, whatever the layer's opacity, and once even where the layer wraps.
                    drawTile(valueTiles, std::nullopt, uint64_t{tile % kValueTilesetColumns} * grid.width,
                             uint64_t{tile / kValueTilesetColumns} * grid.height, grid.width, grid.height,
                             layer.offsetX + int64_t{x} * grid.width, layer.offsetY + int64_t{y} * grid.height, 255);
                }
        }
    }

    // Each row of the tile that falls in the picture is one run, as Tiled draws it.
    void drawTile(const Image& source, std::optional<uint32_t> color, uint64_t sx, uint64_t sy, uint32_t tileWidth,
                  uint32_t tileHeight, int64_t dx, int64_t dy, uint32_t alphaFactor) {
        // A 16-pixel tile at dx -5 keeps columns 0 to 10 of the picture, and reading starts 5
        // pixels into the tile. The run starts at the clipped edge, which sets how composeRun
        // groups its pixels.
        const int64_t left = std::max<int64_t>(dx, 0), right = std::min<int64_t>(dx + tileWidth, picture_.width);
        if (left >= right) return;
        std::vector<WidePixel> row(static_cast<size_t>(right - left));
        for (uint32_t py = 0; py < tileHeight; ++py) {
            const int64_t y = dy + py;
            if (y < 0 || y >= picture_.height) continue;
            const uint8_t* from = &source.rgba[((sy + py) * source.width + sx + static_cast<uint64_t>(left - dx)) * 4];
            for (size_t i = 0; i < row.size(); ++i, from += 4) {
                // Red is in the lowest byte: red 255, green 0, blue 128 gives 0x8000FF. The top
                // byte of the transparent colour is masked off, so it does not affect the match.
                const uint32_t rgb = uint32_t{from[0]} | uint32_t{from[1]} << 8 | uint32_t{from[2]} << 16;
                row[i] = tilePixel(from, color && rgb == (*color & 0xFFFFFF));
            }
            composeRun(&picture_.rgba[(static_cast<size_t>(y) * picture_.width + static_cast<size_t>(left)) * 4], row,
                       alphaFactor);
        }
    }

    // Both are held by reference and must outlive the Renderer.
    const KespMap& map_;
    const RenderOptions& options_;
    Image picture_;
    std::map<uint32_t, Image> images_;
};

}  // namespace

Image renderMap(const KespMap& map, const RenderOptions& options) { return Renderer(map, options).render(); }

}  // namespace kesp::tool
