// A Kesp map as a Tiled map. Each Kesp layer becomes one tile layer whose tiles come from one
// Tiled tileset: the layer's Kesp tileset cut at the layer's tile size. Tiles that no gid of
// that tileset can name travel in "kesp.extratiles".
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#include "conversion.h"
#include "image_file.h"
#include "layer_data.h"
#include "mapfile/tileset_paths.h"
#include "model/property_map.h"
#include "model/sub_layer_ops.h"
#include "platform/paths.h"
#include "sub_layer_values.h"
#include "text_codec.h"
#include "tiled_files.h"
#include "tileset_repack.h"
#include "tool_error.h"
#include "value_tiles.h"

namespace kesp::tool {

namespace {

// The top four bits of a gid in Tiled's layer data are flip and rotation flags, so a tile number
// has just the lower 28 bits.
constexpr uint32_t kMaxGid = 0x0FFFFFFF;
constexpr uint32_t kKespCells = 255;  // columns and rows a Kesp tile can name (255 means none)

// Writes the exact bits of a float, so that a NaN or an infinity, which has no decimal form, comes
// through unchanged. 1.0f would give "0x3f800000".
std::string bitsText(const float& value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", bits);
    return text;
}

// Unlike ==, this holds a NaN equal to one with the same bits and tells 0.0 from -0.0.
bool sameBits(const float& a, const float& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TiledProperty intProperty(const char* name, int64_t value) { return {name, "int", std::to_string(value)}; }

// A float field as a float property, or, when it is no finite number, its bits as text.
TiledProperty floatProperty(const std::string& name, const float& value) {
    if (!std::isfinite(value)) return {name, "string", bitsText(value)};
    return {name, "float", floatText(value)};
}

// Resolves against the working folder and folds "." and ".." without looking at the disk. An empty
// path means there is no image and has to stay empty.
std::string absolute(const std::string& path) {
    if (path.empty()) return path;
    return std::filesystem::absolute(path).lexically_normal().string();
}

// One Tiled tileset: a Kesp tileset position cut at one tile size.
struct Cut {
    // May lie past the map's last tileset, when a layer names a position that holds none.
    uint32_t kespIndex;
    uint16_t tileWidth, tileHeight;
    // The full Kesp range stands until makeTileset finds an image to measure.
    uint32_t columns = kKespCells, rows = kKespCells;
    // Stays 0 until planCuts has numbered the cuts.
    uint32_t firstGid = 0;
    bool usable() const { return tileWidth != 0 && tileHeight != 0; }
};

// Does one conversion, gathering the result in result_ as the steps of convert() run. It holds
// references to the map and the options, so both must outlive it, and convert() moves the result
// out, so an object serves for one call.
class ToTiled {
public:
    ToTiled(KespMap& map, const ToTiledOptions& options) : map_(map), options_(options) {}

    // The order of the steps matters. The cuts and the value tiles need the map's tile size, the
    // value tiles are numbered after the last cut, and the layers look up gids and painted
    // sub-layers that both plans have settled.
    KespInTiled convert() {
        chooseMapTileSize();
        convertProperties();
        planCuts();
        planValueTiles();
        for (uint32_t i = 0; i < arrayCount(*map_.layers); ++i) convertLayer(i, map_.layers->first[i]);
        // Kesp layers have their own sizes, while a Tiled map has one. Taking the largest width
        // and height apart, layers of 100x20 and 30x50 give a map of 100x50.
        for (const TiledLayer& l : result_.map.layers) {
            result_.map.width = std::max(result_.map.width, l.width);
            result_.map.height = std::max(result_.map.height, l.height);
        }
        // A map without layers, or with empty ones, still gets a size of 1x1.
        result_.map.width = std::max<uint32_t>(result_.map.width, 1);
        result_.map.height = std::max<uint32_t>(result_.map.height, 1);
        return std::move(result_);
    }

private:
    void chooseMapTileSize() {
        const GridSize grid = tiledGridOf(map_);
        result_.map.tileWidth = grid.width;
        result_.map.tileHeight = grid.height;
    }

    // Carries the map's own properties over, then adds the tool's. A name that begins with kPrefix
    // gets kProperty in front, so it cannot be taken for one of the tool's. A float that is not
    // finite is stored as bits under kFloatBits and the name without that escape.
    void convertProperties() {
        auto& out = result_.map.properties;
        for (const PropertyNode* n = firstProperty(*map_.properties); n; n = nextProperty(*map_.properties, n)) {
            std::string name = utf8FromBytes(n->name());
            if (name.rfind(names::kPrefix, 0) == 0) name = names::kProperty + name;
            const MapProperty& v = n->value;
            if (v.type == kPropertyInt) out.push_back({name, "int", std::to_string(v.intValue)});
            else if (v.type == kPropertyText) out.push_back({name, "string", utf8FromBytes(v.textValue)});
            else if (std::isfinite(v.floatValue)) out.push_back({name, "float", floatText(v.floatValue)});
            else out.push_back({names::kFloatBits + utf8FromBytes(n->name()), "string", bitsText(v.floatValue)});
        }
        out.push_back(intProperty(names::kBlocks, map_.blockOptions));
        if (options_.level) keepLevel(result_.map, *options_.level);
    }

    // The pointer leads into cuts_ and is good until the next addCut, which may move the elements.
    // convertLayer calls this once the list is complete.
    Cut* findCut(uint32_t kespIndex, uint16_t w, uint16_t h) {
        for (Cut& c : cuts_)
            if (c.kespIndex == kespIndex && c.tileWidth == w && c.tileHeight == h) return &c;
        return nullptr;
    }

    void addCut(uint32_t kespIndex, uint16_t w, uint16_t h) {
        if (!findCut(kespIndex, w, h)) cuts_.push_back({kespIndex, w, h});
    }

    // Every Kesp tileset gets a Tiled tileset (cut at the tile size of the first layer that
    // uses it), and so does every position that layers name without a tileset there.
    void planCuts() {
        // Cuts are numbered in the order they are added here: the map's tilesets by position, then
        // the positions without a tileset.
        const uint32_t count = arrayCount(*map_.tilesets);
        for (uint32_t t = 0; t < count; ++t) {
            bool used = false;
            for (const Layer* l = map_.layers->first; l != map_.layers->last; ++l)
                if (l->tilesetIndex == t && l->tileWidth != 0 && l->tileHeight != 0) {
                    // The loop runs on after a match, so a tileset that layers use at both 16x16
                    // and 32x32 gets two cuts; addCut drops repeated sizes.
                    addCut(t, l->tileWidth, l->tileHeight);
                    used = true;
                }
            // No layer uses this tileset, but it still needs a cut to appear in the Tiled map, so
            // the map's tile size serves.
            if (!used) addCut(t, static_cast<uint16_t>(result_.map.tileWidth), static_cast<uint16_t>(result_.map.tileHeight));
        }
        // A layer with no tiles needs no placeholder here: convertLayer keeps its tileset index as
        // a property.
        for (const Layer* l = map_.layers->first; l != map_.layers->last; ++l)
            if (l->tilesetIndex >= count && l->tileWidth != 0 && l->tileHeight != 0 && layerHasTiles(*l))
                addCut(l->tilesetIndex, l->tileWidth, l->tileHeight);
        // Gid 0 is the empty cell, so numbering starts at 1. The sum has 64 bits so that it cannot
        // wrap before the check against kMaxGid.
        uint64_t nextGid = 1;
        for (Cut& cut : cuts_) {
            // Must come before the sum below, because makeTileset sets the cut's columns and rows.
            // A first cut of 10 x 8 tiles takes gids 1 to 80, and the next one starts at 81.
            TiledTileset tileset = makeTileset(cut);
            cut.firstGid = static_cast<uint32_t>(nextGid);
            tileset.firstGid = cut.firstGid;
            nextGid += uint64_t{cut.columns} * cut.rows;
            if (nextGid > kMaxGid) throw ToolError("the tilesets hold more tiles than Tiled's tile numbers can name");
            result_.map.tilesets.push_back(std::move(tileset));
        }
    }

    // Which sub-layers Tiled paints, and the value tileset they are painted with (after the
    // Kesp tilesets), when any is.
    void planValueTiles() {
        SubLayerPainting plan = planSubLayerPainting(*map_.layers, result_.map.tileWidth, result_.map.tileHeight);
        painted_ = std::move(plan.painted);
        result_.notes = std::move(plan.notes);
        valueTile_ = std::move(plan.tileOf);
        const std::vector<int64_t> values = std::move(plan.values);
        if (values.empty()) return;
        const std::vector<TiledTileset>& tilesets = result_.map.tilesets;
        // The first gid past the last cut: with a last cut that starts at 81 and holds 30 tiles,
        // this is 111.
        valueFirstGid_ = tilesets.empty() ? 1 : tilesets.back().firstGid + tilesets.back().tileCount;
        TiledTileset t;
        t.firstGid = valueFirstGid_;
        t.name = names::kValueTilesetName;
        t.tileWidth = result_.map.tileWidth;
        t.tileHeight = result_.map.tileHeight;
        t.tileCount = static_cast<uint32_t>(values.size());
        t.columns = kValueTilesetColumns;
        RepackedImage picture;
        picture.image = drawValueTiles(values, t.tileWidth, t.tileHeight);
        std::vector<std::string> taken;
        // Images given through the options count here too, since imagePath prefers them to the
        // map's own paths.
        for (uint32_t k = 0; k < arrayCount(*map_.tilesets); ++k) taken.push_back(absolute(imagePath(k)));
        const std::string& beside = options_.valueTilesBeside.empty() ? options_.outputFile : options_.valueTilesBeside;
        picture.file = repackedImageName(absolute(beside), t.name, taken);
        t.image = utf8FromBytes(sourceFor(picture.file));
        t.imageWidth = picture.image.width;
        t.imageHeight = picture.image.height;
        t.properties.push_back({names::kValueTileset, "bool", "true"});
        // Tile k carries values[k] as a property, so a value can be read back from the tileset
        // itself and not just from the picture.
        for (uint32_t tile = 0; tile < t.tileCount; ++tile)
            t.tiles.push_back({tile, {{names::kValue, "int", std::to_string(values[tile])}}});
        result_.map.tilesets.push_back(std::move(t));
        result_.valueTiles = std::move(picture);
    }

    // Layers count from 1 in names and sub-layers from 0. Links to a painted sub-layer are written
    // with this same function, so the two texts match.
    static std::string subLayerName(uint32_t layer, uint32_t sub) {
        return "Tile Layer " + std::to_string(layer + 1) + names::kSubLayerWord + std::to_string(sub);
    }

    // A link to a painted sub-layer names its layer; any other is the number it holds.
    TiledProperty linkProperty(const char* name, uint32_t layer, uint8_t link) const {
        // A link may hold a number past the layer's last sub-layer, hence the size check before
        // the lookup.
        if (link < painted_[layer].size() && painted_[layer][link]) return {name, "string", subLayerName(layer, link)};
        return intProperty(name, link);
    }

    // Adds a Tiled layer for each painted sub-layer. It runs right after the owning layer is
    // pushed, so these follow it directly in the map's layer order.
    void addSubLayerLayers(uint32_t index, const Layer& l) {
        uint32_t s = 0;
        for (const SubLayer* sub = l.subLayers.first; sub != l.subLayers.last; ++sub, ++s) {
            if (!painted_[index][s]) continue;
            TiledLayer t;
            t.name = subLayerName(index, s);
            t.width = l.width;
            t.height = l.height;
            t.offsetX = l.offsetX;  // over its layer's cells
            t.offsetY = l.offsetY;
            t.gids.assign(uint64_t{l.width} * l.height, 0);
            const int64_t fallback = defaultCellValue(*sub);
            // Cells that hold the default value stay at gid 0, and a sub-layer without cell data
            // gives an empty layer.
            for (uint64_t cell = 0; sub->cells && cell < t.gids.size(); ++cell) {
                const int64_t value = cellValue(*sub, cell);
                // at() throws for a value the plan did not list, so planSubLayerPainting has to
                // cover every value that differs from the default in a painted sub-layer.
                if (value != fallback) t.gids[cell] = valueFirstGid_ + valueTile_.at(value);
            }
            // The tiles show values but not how wide a cell is stored, so the size travels as a
            // property.
            t.properties.push_back(intProperty(names::kCellSize, sub->cellSize));
            if (sub->defaultValue != 0) t.properties.push_back(intProperty(names::kDefaultValue, sub->defaultValue));
            result_.map.layers.push_back(std::move(t));
        }
    }

    // A tile is empty when both its bytes are kNoTileByte; with just one of them set it still
    // counts as a tile and must be kept.
    static bool layerHasTiles(const Layer& l) {
        for (uint64_t i = 0; l.tiles && i < uint64_t{l.width} * l.height; ++i)
            if (l.tiles[i].column != kNoTileByte || l.tiles[i].row != kNoTileByte) return true;
        return false;
    }

    // An image given in the options wins over the map's path, and can also serve a position that
    // has no tileset. Empty means no image is known.
    std::string imagePath(uint32_t kespIndex) const {
        const auto given = options_.tilesetImages.find(kespIndex);
        if (given != options_.tilesetImages.end()) return given->second;
        return kespIndex < arrayCount(*map_.tilesets) ? map_.tilesets->first[kespIndex].path : "";
    }

    // The image's path as the Tiled file names it: relative to the output when it can be.
    std::string sourceFor(const std::string& path) const {
        // Under a custom origin the path is passed on exactly as it stands, and makeTileset does
        // not try to open it as a file either.
        if (path.empty() || options_.paths.origin == kOriginCustom) return path;
        char relative[platform::kMaxPath];
        // Both are made absolute first so that they share a base, whatever the working folder was
        // when they were given.
        const std::string from = absolute(options_.outputFile), to = absolute(path);
        if (platform::relativePath(relative, from.c_str(), false, to.c_str())) {
            std::string text = relative;
            return text.rfind("./", 0) == 0 ? text.substr(2) : text;
        }
        return path;
    }

    // Builds the Tiled tileset and, as a side effect, settles the cut's columns and rows, on which
    // the gid numbering and gidsOfTiles rely.
    TiledTileset makeTileset(Cut& cut) {
        TiledTileset t;
        const uint32_t count = arrayCount(*map_.tilesets);
        const bool placeholder = cut.kespIndex >= count;
        const std::string path = imagePath(cut.kespIndex);
        uint32_t width = 0, height = 0;
        // An image smaller than one tile would give zero columns or rows, so it is treated like
        // one that cannot be read.
        if (!path.empty() && options_.paths.origin != kOriginCustom && imageSize(path, width, height) &&
            width >= cut.tileWidth && height >= cut.tileHeight) {
            // Whole tiles only: an image of 330x100 cut at 32x32 gives 10 columns and 3 rows, and
            // the pixels left over belong to no tile.
            cut.columns = width / cut.tileWidth;
            cut.rows = height / cut.tileHeight;
        } else {
            // With no usable image, the cut spans all the tiles Kesp can name, and the image size
            // is made to agree: 255 columns of 16 pixels are 4080 wide.
            width = cut.columns * cut.tileWidth;
            height = cut.rows * cut.tileHeight;
        }
        const std::string stem = std::filesystem::path(path).stem().string();
        t.name = utf8FromBytes(stem);
        if (stem.empty()) t.name.append("tileset ").append(std::to_string(cut.kespIndex));
        // Tells apart two cuts of one image, such as "grass" and "grass 32x32".
        if (cut.tileWidth != result_.map.tileWidth || cut.tileHeight != result_.map.tileHeight)
            t.name.append(" ").append(std::to_string(cut.tileWidth)).append("x").append(std::to_string(cut.tileHeight));
        t.tileWidth = cut.tileWidth;
        t.tileHeight = cut.tileHeight;
        t.columns = cut.columns;
        t.tileCount = cut.columns * cut.rows;
        t.image = utf8FromBytes(sourceFor(path));
        t.imageWidth = width;
        t.imageHeight = height;
        const uint32_t color = placeholder ? kDefaultTransparentColor : map_.tilesets->first[cut.kespIndex].transparentColor;
        // Swaps the lowest and third bytes: 0x00FF8040 becomes 0x4080FF. The top byte has no place
        // in the result and is kept as kColorHigh when it is not zero.
        t.transparent = (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
        // Leads from a gid back to the Kesp position. Two cuts of one tileset carry the same
        // index.
        t.properties.push_back(intProperty(names::kIndex, cut.kespIndex));
        if (placeholder) t.properties.push_back({names::kPlaceholder, "bool", "true"});
        if (!placeholder && (color >> 24) != 0) t.properties.push_back(intProperty(names::kColorHigh, color >> 24));
        // storedPaths may be shorter than the tileset list, or hold no entry for a tileset whose
        // stored form is not known.
        if (!placeholder && cut.kespIndex < map_.storedPaths.size() && map_.storedPaths[cut.kespIndex])
            t.properties.push_back({names::kPath, "string", utf8FromBytes(*map_.storedPaths[cut.kespIndex])});
        return t;
    }

    // Every Kesp tile's gid in the cut, by column + 256 x row: 0 for the empty tile,
    // kNotNamed for a tile the cut has no gid for (kept as an extra tile).
    static constexpr uint32_t kNotNamed = UINT32_MAX;
    // With firstGid 81 and 10 columns, the tile at column 3, row 2 has index 515 and gid 81 + 20 +
    // 3 = 104. Column 12 lies outside that cut and stays kNotNamed. Without a cut, the empty tile
    // alone has an entry.
    static std::vector<uint32_t> gidsOfTiles(const Cut* cut) {
        std::vector<uint32_t> gidOf(size_t{1} << 16, kNotNamed);
        for (uint32_t row = 0; cut && cut->usable() && row < cut->rows && row < kNoTileByte; ++row)
            for (uint32_t column = 0; column < cut->columns && column < kNoTileByte; ++column)
                gidOf[column | row << 8] = cut->firstGid + row * cut->columns + column;
        // Set last and apart from the loops, which stop short of kNoTileByte, so the empty tile
        // has its gid even when there is no cut.
        gidOf[kNoTileByte | kNoTileByte << 8] = 0;
        return gidOf;
    }

    // Turns the tiles into gids and writes as properties what a Tiled layer cannot hold. Fields at
    // their usual value are left out, so a reader must take a missing property as that default.
    void convertLayer(uint32_t index, const Layer& l) {
        TiledLayer t;
        t.name.append("Tile Layer ").append(std::to_string(index + 1));
        t.width = l.width;
        t.height = l.height;
        t.offsetX = l.offsetX;
        t.offsetY = l.offsetY;
        t.visible = l.visible != 0;
        if (std::isfinite(l.opacity)) t.opacityText = floatText(l.opacity);
        else t.properties.push_back(floatProperty(names::kOpacityBits, l.opacity));
        // Null when the layer's tile size has a zero or when it names a missing tileset and has no
        // tiles.
        const std::vector<uint32_t> gidOf = gidsOfTiles(findCut(l.tilesetIndex, l.tileWidth, l.tileHeight));
        std::string extras;
        bool named = false;
        t.gids.resize(uint64_t{l.width} * l.height);
        for (uint64_t i = 0; i < t.gids.size(); ++i) {
            const Tile tile = l.tiles ? l.tiles[i] : kEmptyTile;
            const uint32_t gid = gidOf[tile.column | tile.row << 8];
            if (gid != kNotNamed) {
                t.gids[i] = gid;
                named |= gid != 0;
                continue;
            }
            // The cell looks empty in Tiled, and its tile goes into the text as cell:column,row.
            // Cell 130 with column 12, row 4 adds "130:12,4".
            t.gids[i] = 0;
            if (!extras.empty()) extras += ' ';
            extras.append(std::to_string(i)).append(":").append(std::to_string(tile.column)).append(",").append(
                std::to_string(tile.row));
        }
        auto& p = t.properties;
        // Without a single gid in the layer, nothing in its cells points to a tileset, so the
        // index has to be written out.
        if (!named) p.push_back(intProperty(names::kTileset, l.tilesetIndex));
        if (l.tileWidth != result_.map.tileWidth || l.tileHeight != result_.map.tileHeight) {
            p.push_back(intProperty(names::kTileWidth, l.tileWidth));
            p.push_back(intProperty(names::kTileHeight, l.tileHeight));
        }
        if (l.collisionTilesetIndex != kSameAsTileset) p.push_back(intProperty(names::kCollisionTileset, l.collisionTilesetIndex));
        if (!sameBits(l.scrollX, 1.0f)) p.push_back(floatProperty(names::kScrollX, l.scrollX));
        if (!sameBits(l.scrollY, 1.0f)) p.push_back(floatProperty(names::kScrollY, l.scrollY));
        if (l.wrapX != 0) p.push_back(intProperty(names::kWrapX, l.wrapX));
        if (l.wrapY != 0) p.push_back(intProperty(names::kWrapY, l.wrapY));
        // Tiled's flag just says shown or hidden, so a value above 1 is kept beside it.
        if (l.visible > 1) p.push_back(intProperty(names::kVisible, l.visible));
        if (l.tilesetLink != kNoLink) p.push_back(linkProperty(names::kTilesetLink, index, l.tilesetLink));
        if (l.animationLink != kNoLink) p.push_back(linkProperty(names::kAnimationLink, index, l.animationLink));
        if (l.frameOffsetLink != kNoLink) p.push_back(linkProperty(names::kFrameOffsetLink, index, l.frameOffsetLink));
        if (!extras.empty()) p.push_back({names::kExtraTiles, "string", extras});
        uint32_t s = 0;
        for (const SubLayer* sub = l.subLayers.first; sub != l.subLayers.last; ++sub, ++s) {
            // Painted sub-layers become layers of their own below; the rest are packed into a text
            // of cell size, default value and compressed cells.
            if (painted_[index][s]) continue;
            const std::string cells(reinterpret_cast<const char*>(sub->cells), sub->cells ? cellGridBytes(*sub) : 0);
            p.push_back({names::kSubLayer + std::to_string(s), "string",
                         std::to_string(sub->cellSize) + " " + std::to_string(sub->defaultValue) + " " +
                             base64Encode(zlibCompress(cells))});
        }
        // The layer goes in before its painted sub-layers, which Tiled therefore draws over it.
        result_.map.layers.push_back(std::move(t));
        addSubLayerLayers(index, l);
    }

    KespMap& map_;
    const ToTiledOptions& options_;
    KespInTiled result_;
    std::vector<Cut> cuts_;
    std::map<int64_t, uint32_t> valueTile_;  // the value tileset's tile of each value
    uint32_t valueFirstGid_ = 0;
    std::vector<std::vector<bool>> painted_;  // by layer, by sub-layer
};

}  // namespace

KespInTiled kespToTiled(KespMap& map, const ToTiledOptions& options) { return ToTiled(map, options).convert(); }

// Appends without looking for an earlier entry, so it should run once for a map. It is separate
// from the conversion so that a level found afterwards can still be added.
void keepLevel(TiledMap& map, int32_t level) { map.properties.push_back(intProperty(names::kLevel, level)); }

// The first layer with a full tile size decides. Failing that, each default is judged alone: a
// width of 0 and a height of 24 give 16x24, so neither side is ever 0.
GridSize tiledGridOf(const KespMap& map) {
    for (const Layer* l = map.layers->first; l != map.layers->last; ++l)
        if (l->tileWidth != 0 && l->tileHeight != 0) return {l->tileWidth, l->tileHeight};
    return {map.defaultTileWidth ? map.defaultTileWidth : 16u, map.defaultTileHeight ? map.defaultTileHeight : 16u};
}

}  // namespace kesp::tool
