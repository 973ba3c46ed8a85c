// A Tiled map as a Kesp map: everything Kesp can hold is kept, the rest is listed.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "conversion.h"
#include "layer_data.h"
#include "mapfile/map_file_format.h"
#include "mapfile/tileset_paths.h"
#include "model/layer_list_ops.h"
#include "model/layer_sub_layers.h"
#include "model/property_map.h"
#include "named_file.h"
#include "platform/paths.h"
#include "sub_layer_values.h"
#include "model/tileset_list.h"
#include "text_codec.h"
#include "tiled_files.h"
#include "tileset_repack.h"
#include "tool_error.h"

namespace kesp::tool {

namespace {

using Properties = std::vector<TiledProperty>;

// Gives the first property of that name, so a duplicate further on is ignored. The pointer leads
// into the vector passed in and lasts only as long as that vector is unchanged.
const TiledProperty* find(const Properties& properties, const std::string& name) {
    for (const TiledProperty& p : properties)
        if (p.name == name) return &p;
    return nullptr;
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// 10000 as "10,000".
std::string countText(uint64_t count) {
    const std::string digits = std::to_string(count);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, that one included, are a multiple of
        // three: in "10000" this holds at i = 2, where 5 - 2 = 3.
        if (i != 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

// Layers of one kind that are lost alike, named in one line: `the group "a"` for one,
// `10,000 groups ("a", "b", "c" and 9,997 more)` for many.
std::string namedLayers(const std::vector<std::string>& names, const std::string& one, const std::string& many) {
    // Callers pass at least one name. At most three are written out, however many layers were
    // lost, so the line stays short.
    if (names.size() == 1) return "the " + one + " " + quoted(names[0]);
    std::string list;
    for (size_t i = 0; i < names.size() && i < 3; ++i) list += (i ? ", " : "") + quoted(names[i]);
    if (names.size() > 3) list += " and " + countText(names.size() - 3) + " more";
    return countText(names.size()) + " " + many + " (" + list + ")";
}

// "1 tile is", "3 tiles are".
std::string tilesAre(uint64_t count) { return std::to_string(count) + (count == 1 ? " tile is" : " tiles are"); }

// A float from a float property, or from the bits a text property gives.
bool floatValue(const TiledProperty& p, float& value) {
    if (p.type == "string") {
        uint32_t bits = 0;
        const std::string& t = p.value;
        // The text form is exactly "0x" and eight hex digits: "0x3F800000" gives 1.0. The prefix
        // is skipped by hand because from_chars does not take one, and the bits are copied rather
        // than converted, so that a NaN's payload survives.
        if (t.size() != 10 || t.rfind("0x", 0) != 0) return false;
        const auto [end, error] = std::from_chars(t.data() + 2, t.data() + t.size(), bits, 16);
        if (error != std::errc() || end != t.data() + t.size()) return false;
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    return parseFloat(p.value, value);
}

// The float Kesp keeps of a number Tiled gave as text: exact unless Tiled held more digits
// than a float can.
bool floatKeeps(const std::string& text, float& value) {
    double number = 0;
    if (!parseFloat(text, value) || !parseDouble(text, number)) return false;
    // Three tests, from strict to lenient. "0.5" is the same number as float and double. "0.1" is
    // not, but the float's shortest text is "0.1" again. "0.100000001490116" passes only the last
    // test, as the float printed to 15 digits. "0.123456789" fails all three and counts as a loss,
    // though value is set by then.
    if (static_cast<double>(value) == number) return true;
    double back = 0;
    if (parseDouble(floatText(value), back) && back == number) return true;
    char a[40], b[40];
    std::snprintf(a, sizeof a, "%.15g", static_cast<double>(value));
    std::snprintf(b, sizeof b, "%.15g", number);
    return std::strcmp(a, b) == 0;
}

// What became of one Tiled tileset. convertTilesets adds one entry for each, in the map's order,
// so the number findUse gives is an index into uses_ as well as into the Tiled tilesets.
struct TilesetUse {
    uint32_t kespIndex = 0;
    bool placeholder = false;
    bool values = false;  // the value tileset sub-layers are painted with: no Kesp tileset
    // An entry without a number is a tile whose property is not a whole number. A tile without an
    // entry is another case: valueOfTile may then use the tile's own number.
    std::map<uint32_t, std::optional<int64_t>> tileValues;  // of the value tileset: its tiles' "kesp.value"
    std::string name;
};

// A sub-layer painted in Tiled, read from its layer, waiting for its place among its layer's
// sub-layers (those kept as properties hold their indices).
struct PaintedSubLayer {
    std::string name;
    uint8_t cellSize = 1;
    uint32_t defaultValue = 0;
    std::vector<uint8_t> cells;  // the layer's cells, cellSize bytes each
};

// A Kesp layer made from a Tiled tile layer, whose sub-layers and links to them are settled
// once the sub-layers' layers that follow it have been read.
struct OpenLayer {
    // An index and not a pointer: one Tiled layer can add several Kesp layers after this one, and
    // the index stays right even if the array moves as it grows.
    uint32_t index = 0;
    // Points into the Tiled map, which has to outlive the conversion.
    const std::vector<TiledProperty>* properties = nullptr;
    std::string what;
    std::vector<PaintedSubLayer> painted;
};

// Makes one conversion. It keeps references to all it is given, so the arguments must live until
// convert() returns. Losses and notes gather in result_ while layers and tilesets go straight into
// the Kesp map.
class FromTiledMap {
public:
    FromTiledMap(const TiledMap& tiled, KespMap& map, const PathSettings& paths, const std::string& outputFile)
        : tiled_(tiled), map_(map), paths_(paths), outputFile_(outputFile) {}

    FromTiled convert() {
        if (tiled_.orientation != "orthogonal")
            loss("the map is " + tiled_.orientation + "; Kesp draws every map orthogonally");
        if (tiled_.infinite)
            loss("the map is infinite; each layer is cut to the area its chunks cover, placed there by its offset");
        for (const std::string& what : tiled_.unsupported) loss("the map has " + what);
        // A Kesp layer takes its tile size as two 16-bit numbers, and zero would leave the map
        // without a grid, so this ends the conversion instead of counting as a loss.
        if (tiled_.tileWidth == 0 || tiled_.tileHeight == 0 || tiled_.tileWidth > 0xFFFF || tiled_.tileHeight > 0xFFFF)
            throw ToolError("the map's tile size is not one Kesp can hold");
        // The default is set before the properties are read, because a valid kesp.blocks among
        // them replaces it.
        map_.blockOptions = kWithProperties | kWithLayers | kWithTilesets;
        convertProperties();
        variants_.resize(tiled_.tilesets.size());
        uniqueVariants_.resize(tiled_.tilesets.size());
        // The variants have to be known before convertTilesets, which hands each list to the
        // repacking of its tileset. Only the tilesets' first gids are needed here, so nothing of
        // the Kesp map has to exist yet.
        findVariants(tiled_.layers);
        repacks_.resize(tiled_.tilesets.size());
        convertTilesets();
        std::vector<const TiledLayer*> flat;
        // Collects the tile layers of all depths in drawing order and fills the three lists of
        // lost layers, which are told right after.
        flatten(tiled_.layers, flat, "");
        if (groups_.size() == 1)
            loss(namedLayers(groups_, "group", "groups") + " is undone: its layers are kept without it, and without its "
                                                            "offset, opacity and visibility");
        else if (!groups_.empty())
            loss(namedLayers(groups_, "group", "groups") + " are undone: their layers are kept without them, and "
                                                            "without their offsets, opacities and visibility");
        if (!objectLayers_.empty())
            loss(namedLayers(objectLayers_, "object layer", "object layers") +
                 (objectLayers_.size() == 1 ? " is not kept" : " are not kept"));
        if (!imageLayers_.empty())
            loss(namedLayers(imageLayers_, "image layer", "image layers") +
                 (imageLayers_.size() == 1 ? " is not kept" : " are not kept"));
        // Counts the tile layers that convertLayer takes. Sub-layers' layers do not raise it, so
        // they do not shift the "Tile Layer N" names expected of the layers after them.
        tileLayerNumber_ = 0;
        for (const TiledLayer* layer : flat) {
            layerName_ = layer->name;
            layerWhat_ = "the layer " + quoted(layer->name);
            // A sub-layer's layer joins the tile layer still open before it and does not close it,
            // so several in a row all belong to the same one.
            if (isSubLayerLayer(*layer)) {
                readPaintedSubLayer(*layer);
                continue;
            }
            // The layer before can be settled only now, when a new tile layer shows that no more
            // painted sub-layers follow it. It must happen before convertLayer, which puts the new
            // layer in open_.
            closeLayer();
            convertLayer(*layer);
        }
        // The last tile layer has no successor to close it.
        closeLayer();
        // With no layer's words set, the losses that follow are the map's own and go straight into
        // the result.
        layerWhat_.clear();
        tellLayerLosses();
        // A game finds its layers by number: names are the editor's, told but not counted
        // as a loss (--strict converts a map whose only loss they are).
        if (!namedTileLayers_.empty())
            result_.notes.push_back(namedLayers(namedTileLayers_, "layer", "layers") +
                                    (namedTileLayers_.size() == 1 ? " loses its name" : " lose their names") +
                                    ": Kesp numbers its layers, and they come back as \"Tile Layer N\"");
        lossOfMapSize();
        if (arrayCount(*map_.layers) > kMaxStoredLayers)
            loss(std::to_string(arrayCount(*map_.layers) - kMaxStoredLayers) + " layers beyond the file's " +
                 std::to_string(kMaxStoredLayers));
        // Returning a member would copy it, images included, so it is moved out. The object holds
        // no result afterwards, and convert() is good for one call.
        return std::move(result_);
    }

private:
    // A kind of loss and the layers it befell, each once, in order.
    struct LayerLoss {
        std::string rest;      // what follows the layers' words, or the count of lost tiles
        bool ofTiles = false;  // a loss of tiles, counted
        uint64_t tiles = 0;    // lost tiles, over all the layers
        std::vector<uint32_t> numbers;
        std::vector<std::string> names;
    };

    // A loss met while a layer converts is the layer's (it starts with the layer's words).
    void loss(const std::string& what) {
        // Text that does not begin with the current layer's words is told as it stands. Otherwise
        // the words are cut off: 'the layer "a" has a class' is filed as " has a class", which
        // lets the same loss of other layers join it.
        if (layerWhat_.empty() || what.rfind(layerWhat_, 0) != 0) {
            result_.losses.push_back(what);
            return;
        }
        layerLoss(what.substr(layerWhat_.size()), false);
    }

    // Tiles of a layer lost for one reason, `rest` following their count.
    void tileLoss(uint64_t count, const std::string& rest) {
        // A count of zero must not reach layerLoss, which would list the layer as having lost
        // tiles.
        if (count != 0) layerLoss(rest, true).tiles += count;
    }

    // The kind of loss `rest` (of tiles or not) with the layer converting now among its layers.
    LayerLoss& layerLoss(const std::string& rest, bool ofTiles) {
        auto found = std::find_if(layerLosses_.begin(), layerLosses_.end(), [&](const LayerLoss& l) {
            return l.ofTiles == ofTiles && l.rest == rest;
        });
        // The reference returned lasts only until another kind is added and the vector may move,
        // so callers use it at once.
        if (found == layerLosses_.end()) found = layerLosses_.insert(layerLosses_.end(), LayerLoss{rest, ofTiles, 0, {}, {}});
        // Looking at the last number is enough, since the numbers only grow as layers are
        // converted. Numbers are compared and not names, so two tile layers that are both called
        // "a" are both listed.
        if (found->numbers.empty() || found->numbers.back() != tileLayerNumber_) {
            found->numbers.push_back(tileLayerNumber_);
            found->names.push_back(layerName_);
        }
        return *found;
    }

    // Each kind of layer loss once, for all the layers it befell, in the order first met:
    // 'the layer "a" has a tint colour'; '3 layers ("a", "b", "c") have a tint colour'. Lost
    // tiles are counted over all of their layers.
    void tellLayerLosses() {
        for (const LayerLoss& l : layerLosses_) {
            const std::string who = namedLayers(l.names, "layer", "layers");
            // Only texts that start " has " need another verb for several layers; substr(5) drops
            // exactly those five characters. The other texts, such as those that start with a
            // colon, read the same for one layer and for many.
            if (l.ofTiles) result_.losses.push_back(who + ": " + tilesAre(l.tiles) + l.rest);
            else if (l.names.size() > 1 && l.rest.rfind(" has ", 0) == 0) result_.losses.push_back(who + " have " + l.rest.substr(5));
            else result_.losses.push_back(who + l.rest);
        }
        layerLosses_.clear();
    }

    // Kesp keeps no size for the map: a Kesp map is as large as its largest layer. A Tiled
    // map larger than its tile layers comes back smaller.
    void lossOfMapSize() {
        // An infinite map's size is not compared, since its layers are cut to their chunks and
        // that is told already.
        if (tiled_.infinite) return;
        uint32_t width = 0, height = 0;
        for (uint32_t i = 0; i < arrayCount(*map_.layers); ++i) {
            // The two maxima are taken apart: layers of 80 x 10 and 10 x 50 cover 80 x 50. A Tiled
            // map of 100 x 50 with these layers is told as a loss, one of 80 x 50 is not.
            width = std::max(width, map_.layers->first[i].width);
            height = std::max(height, map_.layers->first[i].height);
        }
        // A map without layers comes back 1 x 1, the least a Tiled map is.
        if (tiled_.width <= std::max(width, 1u) && tiled_.height <= std::max(height, 1u)) return;
        loss("the map is " + std::to_string(tiled_.width) + " x " + std::to_string(tiled_.height) +
             " tiles; Kesp keeps no map size, and its tile layers cover " +
             (width == 0 || height == 0 ? std::string("nothing")
                                        : "only " + std::to_string(width) + " x " + std::to_string(height)));
    }

    std::string kespText(const std::string& utf8, const std::string& what) {
        std::string bytes;
        // A loss does not stop the conversion: the bytes are returned either way, with the
        // replaced characters in them. `what` has to be a phrase that can open a sentence.
        if (!bytesFromUtf8(utf8, bytes)) loss(what + " has characters beyond U+00FF; they become \"?\"");
        return bytes;
    }

    void setProperty(const std::string& name, const MapProperty& value) {
        // The limit counts bytes of the converted name, one for each character, not the bytes of
        // the UTF-8 text.
        if (name.size() > 255) {
            loss("the property " + quoted(name.substr(0, 32) + "…") + " has a name longer than 255 bytes");
            return;
        }
        // The namespace is needed: this method has the same name and would hide the function.
        if (!kesp::setProperty(*map_.properties, name.c_str(), value)) throw ToolError("out of memory");
    }

    void convertProperty(const std::string& tiledName, const std::string& name, const TiledProperty& p) {
        const std::string what = "the property " + quoted(tiledName);
        MapProperty value{};
        if (p.type == "int" || p.type == "bool") {
            int64_t number = 0;
            // Any text but "true" is 0, so a bool never fails to parse.
            if (p.type == "bool") number = p.value == "true" ? 1 : 0;
            else if (!parseInt(p.value, number)) return loss(what + " is not a whole number");
            // An integer out of range is told and then clamped, not dropped: 3000000000 is kept as
            // 2147483647.
            if (number < INT32_MIN || number > INT32_MAX) loss(what + " is beyond the 32-bit integers Kesp keeps");
            value.type = kPropertyInt;
            value.intValue = static_cast<int32_t>(number < INT32_MIN ? INT32_MIN : number > INT32_MAX ? INT32_MAX : number);
            return setProperty(name, value);
        }
        if (p.type == "float") {
            value.type = kPropertyFloat;
            // floatKeeps fails both for text that is no number and for one with too many digits.
            // Parsing again tells them apart: the first drops the property, the second keeps the
            // nearest float and only tells the loss.
            if (!floatKeeps(p.value, value.floatValue)) {
                if (!parseFloat(p.value, value.floatValue)) return loss(what + " is not a number");
                loss(what + " has more precision than a 32-bit float keeps");
            }
            return setProperty(name, value);
        }
        if (p.type == "string" || p.type == "color" || p.type == "file") {
            std::string text = kespText(p.type == "file" ? pathFromOutput(p.value) : p.value, what);
            value.type = kPropertyText;
            // The value holds only a pointer into `text`, a local, so the property has to be
            // handed on before this method returns.
            value.textValue = text.data();
            return setProperty(name, value);
        }
        loss(what + " is of type " + p.type + ", which Kesp has no property for");
    }

    // A file property's path, which leads from the Tiled map's folder, made to lead from the
    // Kesp file's, where the game is: the path Tiled would write beside the Kesp file. Kept as
    // it is when no such path can be formed.
    std::string pathFromOutput(const std::string& path) const {
        if (path.empty()) return path;
        char file[platform::kMaxPath], relative[platform::kMaxPath];
        // Two steps: the path is joined to the Tiled map's folder, then expressed from the output
        // file. Both ends are made absolute first, so that the result does not depend on how
        // either was written.
        if (!platform::combinePaths(file, tiled_.folder.c_str(), path.c_str()) ||
            !platform::relativePath(relative, absolutePath(outputFile_).c_str(), false, absolutePath(file).c_str()))
            return path;
        const std::string text = relative;
        // A leading "./" says nothing and is cut: "./a.png" becomes "a.png".
        return text.rfind("./", 0) == 0 ? text.substr(2) : text;
    }

    void convertProperties() {
        for (const TiledProperty& p : tiled_.properties) {
            // Names without the reserved prefix are the map's own properties. Of the reserved
            // ones, two are compared whole and two by their prefix; what is left over is told as a
            // loss. A bad value leaves the default of its setting in place.
            if (!startsWith(p.name, names::kPrefix)) {
                convertProperty(p.name, kespText(p.name, "the name of the property " + quoted(p.name)), p);
            } else if (p.name == names::kBlocks) {
                int64_t blocks = 0;
                if (!parseInt(p.value, blocks) || blocks < 0 || blocks > 0xFFFFFFFF) loss("kesp.blocks is not a block option");
                else map_.blockOptions = static_cast<uint32_t>(blocks);
            } else if (p.name == names::kLevel) {
                int64_t level = 0;
                if (!parseInt(p.value, level) || level < 0 || level > 10) loss("kesp.compressionlevel is not 0 to 10");
                else result_.level = static_cast<int32_t>(level);
            } else if (startsWith(p.name, names::kProperty)) {
                // Only this prefix is cut off and the rest is taken as the name, so a Kesp
                // property whose own name starts with the reserved prefix can still be named.
                const std::string name = p.name.substr(std::strlen(names::kProperty));
                convertProperty(p.name, kespText(name, "the name of the property " + quoted(p.name)), p);
            } else if (startsWith(p.name, names::kFloatBits)) {
                MapProperty value{};
                value.type = kPropertyFloat;
                // This form carries the float's exact bits, so values that decimal text cannot
                // give back, such as a NaN's payload, arrive unchanged.
                if (!floatValue(p, value.floatValue)) loss("the property " + quoted(p.name) + " does not hold float bits");
                else setProperty(kespText(p.name.substr(std::strlen(names::kFloatBits)), "a property name"), value);
            } else {
                loss("the map property " + quoted(p.name) + " is not one of Kesp's");
            }
        }
    }

    // The flipped and rotated tiles each tileset's tiles are drawn as, anywhere in the map.
    // Many cells draw the same few variants: a list is made unique whenever it has doubled,
    // so it never holds much more than twice the variants there are.
    void findVariants(const std::vector<TiledLayer>& layers) {
        for (const TiledLayer& l : layers) {
            // Tiles inside groups count too, since flatten later brings those layers into the map.
            findVariants(l.children);
            if (l.kind != TiledLayer::Kind::kTiles) continue;
            for (const uint32_t gid : l.gids) {
                const uint32_t id = gid & ~kGidFlags;
                // Only cells with a tile and a flip bit matter here. The tileset is searched for
                // after those two tests, which spares the search for the many plain cells.
                const int use = id != 0 && (gid & kGidFlipFlags) ? findUse(id) : -1;
                if (use < 0) continue;
                std::vector<uint64_t>& list = variants_[use];
                list.push_back(TilesetRepack::variant(id - tiled_.tilesets[use].firstGid, gid));
                // After a pass that leaves 600 variants, the next comes at 2 x 600 + 1024 = 2224
                // entries. The 1024 keeps short lists from being sorted again and again. What was
                // added since the last pass may still hold duplicates when the list is handed on.
                if (list.size() >= 2 * uniqueVariants_[use] + 1024) {
                    std::sort(list.begin(), list.end());
                    list.erase(std::unique(list.begin(), list.end()), list.end());
                    uniqueVariants_[use] = list.size();
                }
            }
        }
    }

    void convertTilesets() {
        // Tiled tilesets that stand for the same Kesp tileset (one per tile size) share it.
        std::map<int64_t, uint32_t> byIndex;
        for (size_t tiledIndex = 0; tiledIndex < tiled_.tilesets.size(); ++tiledIndex) {
            const TiledTileset& t = tiled_.tilesets[tiledIndex];
            TilesetUse use;
            use.name = t.name;
            // A value tileset has no picture in the Kesp map. Its tiles only stand for the numbers
            // painted into sub-layers, so it takes no tileset index and just its tiles' values are
            // noted.
            if (const TiledProperty* values = find(t.properties, names::kValueTileset); values && values->value == "true") {
                use.values = true;
                for (const TiledTile& tile : t.tiles)
                    if (const TiledProperty* value = find(tile.properties, names::kValue)) {
                        int64_t v = 0;
                        use.tileValues[tile.id] = parseInt(value->value, v) ? std::optional<int64_t>(v) : std::nullopt;
                    }
                uses_.push_back(use);
                continue;
            }
            const TiledProperty* index = find(t.properties, names::kIndex);
            int64_t wanted = -1;
            // An index that is missing, no number or outside 0 to 254 becomes -1. Such a tileset
            // shares with no other and cannot be a placeholder.
            if (index && (!parseInt(index->value, wanted) || wanted < 0 || wanted > 254)) wanted = -1;
            const TiledProperty* placeholder = find(t.properties, names::kPlaceholder);
            // A placeholder stands for an index that layers name without a tileset behind it. The
            // number is kept as written and nothing is added to the map.
            if (placeholder && placeholder->value == "true" && wanted >= 0) {
                use.kespIndex = static_cast<uint32_t>(wanted);
                use.placeholder = true;
                uses_.push_back(use);
                continue;
            }
            const auto known = wanted >= 0 ? byIndex.find(wanted) : byIndex.end();
            if (known != byIndex.end()) {
                use.kespIndex = known->second;
            } else {
                // The new index is the count of tilesets so far, not the one the property asks
                // for: tilesets marked 3 and 7 become 0 and 1. byIndex remembers which became
                // which, so that a second tileset marked 7 finds 1.
                use.kespIndex = arrayCount(*map_.tilesets);
                if (use.kespIndex >= kMaxStoredTilesets) {
                    loss("the tileset " + quoted(t.name) + " is beyond the 255 tilesets a Kesp file holds");
                    use.placeholder = true;
                } else {
                    addTileset(t, tiledIndex, use.kespIndex);
                    if (wanted >= 0) byIndex[wanted] = use.kespIndex;
                }
            }
            uses_.push_back(use);
        }
    }

    void addTileset(const TiledTileset& t, size_t tiledIndex, uint32_t kespIndex) {
        const std::string what = "the tileset " + quoted(t.name);
        // The declared size is set only where it differs from the image's real size, so a nonzero
        // width is the sign that there is something to tell.
        if (t.declaredImageWidth != 0)
            result_.notes.push_back(what + " says its image is " + std::to_string(t.declaredImageWidth) + " x " +
                                    std::to_string(t.declaredImageHeight) + "; the image is " +
                                    std::to_string(t.imageWidth) + " x " + std::to_string(t.imageHeight) +
                                    ", which is taken, as Tiled takes it");
        Tileset* tileset = appendTileset(*map_.tilesets, map_.currentTileset, 0);
        if (!tileset) throw ToolError("out of memory");
        map_.currentTileset = nullptr;
        uint32_t color = kDefaultTransparentColor;
        // Red and blue change places: Tiled's 0xFF8000 becomes 0x0080FF, with red in the lowest
        // byte.
        if (t.transparent) color = (*t.transparent & 0xFF) << 16 | (*t.transparent & 0xFF00) | (*t.transparent >> 16 & 0xFF);
        // Tiled's colour fills only three bytes, so the fourth travels in a property and is put on
        // top. A value outside 0 to 255 is ignored.
        if (const TiledProperty* high = find(t.properties, names::kColorHigh)) {
            int64_t value = 0;
            if (parseInt(high->value, value) && value >= 0 && value <= 255) color |= static_cast<uint32_t>(value) << 24;
        }
        tileset->transparentColor = color;
        // Comes before the loss of margin and spacing is told, because a repacked image has
        // neither and then nothing is lost.
        const std::optional<std::string> repacked = repack(t, tiledIndex, kespIndex);
        if (!repacked && (t.margin != 0 || t.spacing != 0))
            loss(what + " has a margin or spacing; Kesp cuts tiles edge to edge");
        for (const std::string& feature : t.unsupported) loss(what + " has " + feature);
        for (const TiledProperty& p : t.properties)
            if (!startsWith(p.name, names::kPrefix)) loss(what + " has the property " + quoted(p.name));
        if (t.image.empty()) {
            // storedPaths runs beside the map's tilesets, so a tileset without an image needs its
            // entry as well, or all later ones would be off by one.
            map_.storedPaths.push_back(std::string());
            return;
        }
        std::string source = kespText(t.image, "the image path of " + what);
        std::string path = source;
        // With a custom origin the path stays as the map writes it. Otherwise it is made absolute
        // from the tileset's folder, unless it starts at the root already. A repacked image then
        // replaces either.
        if (paths_.origin != kOriginCustom && source[0] != '/') path = absolutePath(namedFile(t.folder, source));
        if (repacked) path = kespText(*repacked, "the repacked image path of " + what);
        if (path.size() > 255) loss("the image path of " + what + " is longer than the 255 bytes Kesp keeps");
        assignTilesetPath(*tileset, path.c_str());
        // Stored text from an earlier Kesp file would name the image before repacking, so a
        // repacked tileset gets none.
        map_.storedPaths.push_back(repacked ? std::nullopt : storedPathFor(t, path));
    }

    static std::string absolutePath(const std::string& file) {
        // Relative paths start from the process's working directory. ".." is resolved in the text
        // alone, without looking at links on the disk, and the file need not exist.
        return std::filesystem::absolute(file).lexically_normal().string();
    }

    // The image of a tileset Kesp cannot cut as it is, made anew beside the Kesp file: its
    // file name, or nothing when the tileset needs none or its image cannot be read.
    std::optional<std::string> repack(const TiledTileset& t, size_t tiledIndex, uint32_t kespIndex) {
        // Without columns or tiles there is no grid to cut the image by.
        if (t.image.empty() || t.columns == 0 || t.tileCount == 0) return std::nullopt;
        // The list of variants is moved out and is not to be read again afterwards.
        TilesetRepack plan(t, std::move(variants_[tiledIndex]));
        if (!plan.needed() || plan.pixelCount() == 0) return std::nullopt;
        Image image;
        try {
            image = plan.draw(loadImage(absolutePath(imageFileOf(t))));
        } catch (const ToolError&) {
            return std::nullopt;
        }
        // Names the new image must keep clear of: the images of all the map's tilesets and those
        // already made in this run, which may not be on the disk yet.
        std::vector<std::string> taken;
        for (const TiledTileset& other : tiled_.tilesets)
            if (!other.image.empty()) taken.push_back(absolutePath(imageFileOf(other)));
        for (const RepackedImage& made : result_.images) taken.push_back(made.file);
        const std::string file = repackedImageName(absolutePath(outputFile_), t.name, taken);
        std::string how;
        if (t.margin != 0 || t.spacing != 0) how = "its tiles edge to edge, without its margin and spacing";
        if (plan.variantCount() != 0)
            how += (how.empty() ? "its " : ", and its ") + countText(plan.variantCount()) + " flipped or rotated " +
                   (plan.variantCount() == 1 ? "tile" : "tiles") + " added as tiles of their own";
        result_.notes.push_back("the tileset " + quoted(t.name) + " is repacked into " +
                                file.substr(file.rfind('/') + 1) + ": " + how);
        result_.images.push_back({kespIndex, file, std::move(image)});
        // convertLayer finds the tiles' new numbers through this. The plan is moved last, after
        // the note has taken its counts from it.
        repacks_[tiledIndex].emplace(std::move(plan));
        return file;
    }

    // The stored text the Kesp file had, when it still names this image.
    std::optional<std::string> storedPathFor(const TiledTileset& t, const std::string& path) {
        // The old text is kept only if it still leads to the image: it is resolved by the path
        // rules for the output file and compared with the tileset's path. When another image was
        // chosen in Tiled, the two differ and nothing is returned.
        const TiledProperty* stored = find(t.properties, names::kPath);
        if (!stored) return std::nullopt;
        std::string text;
        if (!bytesFromUtf8(stored->value, text) || text.size() > 255) return std::nullopt;
        char field[kPathFieldSize] = {}, resolved[kPathFieldSize] = {};
        std::memcpy(field, text.data(), text.size());
        // The rules below hold pointers into this object, so it must live until the path is
        // resolved.
        const PathFields fields(paths_);
        resolveStoredPath(PathRules{paths_.origin, fields.appPath, fields.userPath, outputFile_.c_str()}, field, resolved);
        const std::string again = paths_.origin == kOriginCustom || resolved[0] == '/'
                                      ? std::string(resolved)
                                      : absolutePath(resolved);
        return again == path ? std::optional<std::string>(text) : std::nullopt;
    }

    // Walks depth first, so a group's tile layers take the group's place in the order. The
    // pointers collected lead into the Tiled map.
    void flatten(const std::vector<TiledLayer>& layers, std::vector<const TiledLayer*>& flat, const std::string& group) {
        for (const TiledLayer& l : layers) {
            if (l.kind == TiledLayer::Kind::kGroup) {
                groups_.push_back(l.name);
                flatten(l.children, flat, l.name);
            } else if (l.kind == TiledLayer::Kind::kObjects) {
                objectLayers_.push_back(l.name);
            } else if (l.kind == TiledLayer::Kind::kImage) {
                imageLayers_.push_back(l.name);
            } else {
                flat.push_back(&l);
            }
        }
        (void)group;
    }

    // The tileset a gid names, or -1.
    int findUse(uint32_t id) const {
        int found = -1;
        // The tileset with the greatest first gid not above the id wins, whatever order the map
        // lists them in: with first gids 1 and 101, id 150 is tile 49 of the second. The tile
        // count is not looked at, so an id past a tileset's last tile still belongs to it.
        for (size_t i = 0; i < tiled_.tilesets.size(); ++i)
            if (tiled_.tilesets[i].firstGid <= id && (found < 0 || tiled_.tilesets[i].firstGid >= tiled_.tilesets[found].firstGid))
                found = static_cast<int>(i);
        return found;
    }

    bool intProperty(const Properties& properties, const char* name, int64_t low, int64_t high, int64_t& value,
                     const std::string& what) {
        const TiledProperty* p = find(properties, name);
        // A missing property is silent, while one that is no number or is out of range is told as
        // a loss. The result is true only for a number within both limits.
        if (!p) return false;
        if (parseInt(p->value, value) && value >= low && value <= high) return true;
        loss(what + ": " + name + " is not a number from " + std::to_string(low) + " to " + std::to_string(high));
        return false;
    }

    void convertLayer(const TiledLayer& l) {
        ++tileLayerNumber_;
        const std::string what = "the layer " + quoted(l.name);
        // The loops below and the copy in makeLayer take one gid for each cell as given. The
        // product is made in 64 bits so that it cannot wrap.
        if (l.gids.size() != uint64_t{l.width} * l.height) throw ToolError(what + " holds no tiles for its size");
        if (l.name != "Tile Layer " + std::to_string(tileLayerNumber_)) namedTileLayers_.push_back(l.name);
        if (!l.tint.empty()) loss(what + " has a tint colour");
        if (!l.className.empty()) loss(what + " has a class");
        // Tiles grouped by the Kesp layer they go to: one per tileset (and tile size).
        struct Part {
            uint32_t kespIndex;
            uint32_t tileWidth, tileHeight;
            std::vector<Tile> tiles;
        };
        // A Kesp layer has one tileset and one tile size, so a Tiled layer is split. Every part is
        // a full grid, empty where other parts have their tiles, and so each further part costs
        // the layer's whole size again.
        std::vector<Part> parts;
        // Remembers the part of each tileset, -1 until its first tile is met. The parts are
        // searched just once for a tileset, and tilesets the layer does not use make none.
        std::vector<int> partOfUse(tiled_.tilesets.size(), -1);
        uint64_t flipped = 0, nameless = 0, beyond = 0, values = 0;
        const size_t cells = l.gids.size();
        for (size_t i = 0; i < cells; ++i) {
            const uint32_t gid = l.gids[i];
            const uint32_t id = gid & ~kGidFlags;
            const int use = id == 0 ? -1 : findUse(id);
            const std::optional<TilesetRepack>* repack = use < 0 ? nullptr : &repacks_[use];
            uint32_t local = use < 0 ? 0 : id - tiled_.tilesets[use].firstGid;
            if (repack && *repack) {
                // A repacked tileset gives every drawn variant a tile of its own, so a flipped gid
                // turns into a plain tile number. Where no such tile exists the flip is counted as
                // lost.
                const uint32_t index = (*repack)->indexOf(local, gid);
                if (index == UINT32_MAX) ++flipped;
                else local = index;
            } else if (gid & kGidFlags) {
                ++flipped;
            }
            if (id == 0) continue;
            if (use < 0) {
                ++nameless;
                continue;
            }
            if (uses_[use].values) {
                ++values;
                continue;
            }
            const TiledTileset& t = tiled_.tilesets[use];
            // With 8 columns, tile 19 is column 3, row 2. Numbers from a repacked image pass
            // through the same division, so they have to follow the tileset's column count.
            const uint32_t column = t.columns ? local % t.columns : local, row = t.columns ? local / t.columns : 0;
            // Column or row 255 is not taken from a tileset here. A cell with such a byte arrives
            // through applyExtras, which accepts it.
            if (column >= 255 || row >= 255 || t.columns == 0) {
                ++beyond;
                continue;
            }
            if (partOfUse[use] < 0) {
                int same = -1;
                for (size_t k = 0; k < parts.size(); ++k)
                    if (parts[k].kespIndex == uses_[use].kespIndex && parts[k].tileWidth == t.tileWidth &&
                        parts[k].tileHeight == t.tileHeight)
                        same = static_cast<int>(k);
                if (same < 0) {
                    parts.push_back({uses_[use].kespIndex, t.tileWidth, t.tileHeight, std::vector<Tile>(cells, kEmptyTile)});
                    same = static_cast<int>(parts.size() - 1);
                }
                partOfUse[use] = same;
            }
            parts[partOfUse[use]].tiles[i] = Tile{static_cast<uint8_t>(column), static_cast<uint8_t>(row)};
        }
        tileLoss(flipped, " flipped or rotated; Kesp keeps them unflipped");
        tileLoss(nameless, " of no tileset; they are left empty");
        tileLoss(beyond, " beyond the 255 columns and rows a Kesp tile can name; they are left empty");
        tileLoss(values, " value tiles, which only a sub-layer's layer takes; they are left empty");
        // A layer without a usable tile still becomes a Kesp layer, so that its size, settings and
        // sub-layers are kept. With no tile to tell the tileset, it comes from a property, and the
        // tile size is the map's.
        if (parts.empty()) {
            int64_t index = 0;
            intProperty(l.properties, names::kTileset, 0, 255, index, what);
            parts.push_back({static_cast<uint32_t>(index), tiled_.tileWidth, tiled_.tileHeight, std::vector<Tile>(cells, kEmptyTile)});
        } else if (parts.size() > 1) {
            result_.notes.push_back(what + " uses " + std::to_string(parts.size()) + " tilesets: it becomes " +
                                    std::to_string(parts.size()) + " Kesp layers");
        }
        // Only the first part is marked as such. It alone takes the extra tiles and the
        // sub-layers; the others get the layer's settings.
        for (size_t k = 0; k < parts.size(); ++k) makeLayer(l, what, parts[k].kespIndex, parts[k].tileWidth,
                                                            parts[k].tileHeight, parts[k].tiles, k == 0);
    }

    void makeLayer(const TiledLayer& l, const std::string& what, uint32_t tilesetIndex, uint32_t tileWidth,
                   uint32_t tileHeight, const std::vector<Tile>& tiles, bool first) {
        const Properties& p = l.properties;
        int64_t value = 0;
        bool explicitSize = false;
        // A size given by property wins over the tileset's. Zero is allowed here, though the map's
        // own tile size may not be zero.
        if (intProperty(p, names::kTileWidth, 0, 0xFFFF, value, what)) {
            tileWidth = static_cast<uint32_t>(value);
            explicitSize = true;
        }
        if (intProperty(p, names::kTileHeight, 0, 0xFFFF, value, what)) tileHeight = static_cast<uint32_t>(value);
        if (tileWidth > 0xFFFF || tileHeight > 0xFFFF) throw ToolError(what + ": tiles too large for Kesp");
        if (first && !explicitSize && (tileWidth != tiled_.tileWidth || tileHeight != tiled_.tileHeight))
            loss(what + ": its tiles are " + std::to_string(tileWidth) + " x " + std::to_string(tileHeight) +
                 " on the map's grid of " + std::to_string(tiled_.tileWidth) + " x " + std::to_string(tiled_.tileHeight) +
                 "; Kesp spaces them by their own size");
        Layer* layer = addLayer(*map_.layers, static_cast<uint16_t>(tileWidth), static_cast<uint16_t>(tileHeight),
                                l.width, l.height);
        // A layer of no cells may have no tile memory. For any other, missing memory means that it
        // could not be made.
        if (!layer || (l.width != 0 && l.height != 0 && !layer->tiles)) throw ToolError(what + " is too large");
        if (layer->tiles) std::memcpy(layer->tiles, tiles.data(), tiles.size() * sizeof(Tile));
        layer->tilesetIndex = static_cast<uint8_t>(tilesetIndex);
        // An infinite map's layer starts where its chunks do, on the map's grid.
        layer->offsetX = offset(l.offsetX + static_cast<double>(l.originX) * tiled_.tileWidth, what);
        // Chunks that start at row -16 on a map with 16-pixel tiles put the layer at -256, added
        // to the offset it has itself.
        layer->offsetY = offset(l.offsetY + static_cast<double>(l.originY) * tiled_.tileHeight, what);
        layer->visible = l.visible ? 1 : 0;
        // The property comes second because it can hold any byte, where Tiled's own flag gives
        // only 0 or 1.
        if (intProperty(p, names::kVisible, 0, 255, value, what)) layer->visible = static_cast<uint8_t>(value);
        setOpacity(l, what, layer->opacity);
        setScroll(p, names::kScrollX, l.parallaxX, what, layer->scrollX);
        setScroll(p, names::kScrollY, l.parallaxY, what, layer->scrollY);
        if (intProperty(p, names::kWrapX, 0, 255, value, what)) layer->wrapX = static_cast<uint8_t>(value);
        if (intProperty(p, names::kWrapY, 0, 255, value, what)) layer->wrapY = static_cast<uint8_t>(value);
        if (intProperty(p, names::kCollisionTileset, 0, 255, value, what)) layer->collisionTilesetIndex = static_cast<uint8_t>(value);
        // Later parts stop here. Links given as numbers are copied, but no sub-layers are added,
        // open_ stays with the first part, and unknown properties are not told once for every
        // part.
        if (!first) {
            for (const char* name : {names::kTilesetLink, names::kAnimationLink, names::kFrameOffsetLink})
                if (const TiledProperty* link = find(p, name); link && parseInt(link->value, value) && value >= 0 && value <= 255)
                    linkField(*layer, name) = static_cast<uint8_t>(value);
            return;
        }
        if (const TiledProperty* extras = find(p, names::kExtraTiles)) applyExtras(*layer, extras->value, what);
        // The layer just added is the last one, so the count less one is its index. Its links wait
        // for closeLayer, as they may name sub-layers painted in layers not read yet.
        open_ = OpenLayer{arrayCount(*map_.layers) - 1, &p, what, {}};
        for (const TiledProperty& property : p)
            if (!knownLayerProperty(property.name)) loss(what + " has the property " + quoted(property.name));
    }

    static bool knownLayerProperty(const std::string& name) {
        // The properties that are read somewhere in this class. One that is read but not listed
        // here would also be told as lost.
        for (const char* known : {names::kTileset, names::kTileWidth, names::kTileHeight, names::kCollisionTileset,
                                  names::kScrollX, names::kScrollY, names::kWrapX, names::kWrapY, names::kVisible,
                                  names::kOpacityBits, names::kTilesetLink, names::kAnimationLink,
                                  names::kFrameOffsetLink, names::kExtraTiles})
            if (name == known) return true;
        return startsWith(name, names::kSubLayer);
    }

    int32_t offset(double value, const std::string& what) {
        // Ties go to the even number in the default rounding mode: 2.5 becomes 2 and is told. The
        // clamp comes before the cast, since casting a double beyond the integer's range is
        // undefined.
        const double rounded = std::nearbyint(value);
        if (rounded != value || rounded < INT32_MIN || rounded > INT32_MAX)
            loss(what + ": its offset " + std::to_string(value) + " becomes whole pixels");
        return static_cast<int32_t>(std::clamp(rounded, double{INT32_MIN}, double{INT32_MAX}));
    }

    // The layer's float fields are set in place, never passed as floats: a float value may
    // lose a signalling NaN's bits on its way (compiled to JavaScript, it does).
    void setOpacity(const TiledLayer& l, const std::string& what, float& opacity) {
        // The exact bits win over the decimal opacity. If they cannot be read, that is told and
        // the decimal value serves.
        if (const TiledProperty* bits = find(l.properties, names::kOpacityBits)) {
            if (floatValue(*bits, opacity)) return;
            loss(what + ": kesp.opacitybits does not hold float bits");
        }
        opacity = static_cast<float>(l.opacity);
        // floatKeeps also writes the opacity: where there is text, the float read straight from it
        // replaces the one rounded from the double.
        if (!l.opacityText.empty() && !floatKeeps(l.opacityText, opacity))
            loss(what + ": its opacity has more precision than a 32-bit float keeps");
    }

    void setScroll(const Properties& p, const char* name, double parallax, const std::string& what, float& scroll) {
        if (const TiledProperty* speed = find(p, name)) {
            // The property is taken before the parallax factor, which serves only when the
            // property is missing or unreadable.
            if (floatValue(*speed, scroll)) return;
            loss(what + ": " + name + " is not a number");
        }
        scroll = static_cast<float>(parallax);
    }

    void applyExtras(Layer& layer, const std::string& text, const std::string& what) {
        const uint64_t cells = uint64_t{layer.width} * layer.height;
        const char* p = text.data();
        const char* end = p + text.size();
        // The text is a list of cell:column,row entries with spaces between, such as "5:255,3
        // 9:1,255". The number before the colon counts cells row by row.
        while (p < end) {
            uint64_t cell = 0;
            unsigned column = 0, row = 0;
            auto r = std::from_chars(p, end, cell);
            if (r.ec == std::errc() && r.ptr < end && *r.ptr == ':') r = std::from_chars(r.ptr + 1, end, column);
            else r.ec = std::errc::invalid_argument;
            if (r.ec == std::errc() && r.ptr < end && *r.ptr == ',') r = std::from_chars(r.ptr + 1, end, row);
            else r.ec = std::errc::invalid_argument;
            // The first bad entry ends the list, but the entries before it stay applied. The cell
            // is checked before it is used, which also keeps a layer without cells from being
            // touched.
            if (r.ec != std::errc() || cell >= cells || column > 255 || row > 255) {
                loss(what + ": kesp.extratiles is malformed");
                return;
            }
            Tile& tile = layer.tiles[cell];
            // Only an empty cell is filled, so a tile painted there in Tiled wins over the one
            // kept in the property.
            if (tile.column == kNoTileByte && tile.row == kNoTileByte)
                tile = Tile{static_cast<uint8_t>(column), static_cast<uint8_t>(row)};
            p = r.ptr;
            while (p < end && *p == ' ') ++p;
        }
    }

    static uint8_t& linkField(Layer& layer, const char* name) {
        // Compares pointers, not text, so callers must pass one of the names constants itself.
        // Whatever is neither of the first two gives the frame offset link.
        return name == names::kTilesetLink     ? layer.tilesetLink
               : name == names::kAnimationLink ? layer.animationLink
                                               : layer.frameOffsetLink;
    }

    // A sub-layer's layer: its name ends "sub-layer", or "sub-layer" and a number.
    static bool isSubLayerLayer(const TiledLayer& l) {
        if (l.kind != TiledLayer::Kind::kTiles) return false;
        // "Ground sub-layer 2" loses its digits, then its spaces, and ends in the word.
        // "sub-layer" alone is enough, but the case must match.
        std::string name = l.name;
        while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
        while (!name.empty() && name.back() == ' ') name.pop_back();
        const std::string word = "sub-layer";
        return name.size() >= word.size() && name.compare(name.size() - word.size(), word.size(), word) == 0;
    }

    // The value a value tile stands for: its "kesp.value", else its number among the first 256.
    static std::optional<int64_t> valueOfTile(const TilesetUse& use, uint32_t local) {
        // An entry is final even when it holds no number: a tile whose property cannot be read
        // names no value, rather than falling back to its own number.
        const auto found = use.tileValues.find(local);
        if (found != use.tileValues.end()) return found->second;
        if (local < kByteValues) return local;
        return std::nullopt;
    }

    void readPaintedSubLayer(const TiledLayer& l) {
        const std::string& what = layerWhat_;
        // Sub-layers belong to the tile layer before them, so one that comes first in the map has
        // no owner to take its size from.
        if (!open_) {
            loss(what + " is a sub-layer's layer with no tile layer before it to belong to; it is left out");
            return;
        }
        const Layer& owner = map_.layers->first[open_->index];
        PaintedSubLayer sub;
        sub.name = l.name;
        int64_t value = 0;
        if (intProperty(l.properties, names::kCellSize, 1, 4, value, what)) {
            // Three lies within the range just checked but is no cell size, so it is refused
            // separately and the default of 1 byte stays.
            if (value == 3) loss(what + ": kesp.cellsize is 1, 2 or 4; the sub-layer's cells are 1 byte");
            else sub.cellSize = static_cast<uint8_t>(value);
        }
        // Signed and unsigned values are both accepted and kept as the same 32 bits: -1 is stored
        // as 0xFFFFFFFF.
        if (intProperty(l.properties, names::kDefaultValue, INT32_MIN, UINT32_MAX, value, what))
            sub.defaultValue = static_cast<uint32_t>(value);
        for (const TiledProperty& property : l.properties)
            if (property.name != names::kCellSize && property.name != names::kDefaultValue)
                loss(what + " has the property " + quoted(property.name));
        // The sub-layer takes its layer's size: only a layer of that size is read, so that what
        // it holds was within the read's budget when its tiles were decoded.
        const uint64_t cells = uint64_t{owner.width} * owner.height;
        if (l.width != owner.width || l.height != owner.height || l.gids.size() != cells) {
            loss(what + " is " + std::to_string(l.width) + " x " + std::to_string(l.height) + " cells, its layer " +
                 std::to_string(owner.width) + " x " + std::to_string(owner.height) + "; the sub-layer is left out");
            return;
        }
        if (open_->painted.size() >= kMaxStoredSubLayers) {
            loss(what + ": sub-layers beyond the " + std::to_string(kMaxStoredSubLayers) + " a file holds");
            return;
        }
        sub.cells.resize(cells * sub.cellSize);
        // A temporary sub-layer over this buffer, so that the cells can be read and stored by the
        // usual functions before the real one exists. slotShift is the power of two of the cell
        // size: cell n starts at byte n << slotShift.
        SubLayer view{};
        view.cellSize = sub.cellSize;
        view.slotShift = sub.cellSize == 4 ? 2 : sub.cellSize == 2 ? 1 : 0;
        view.defaultValue = sub.defaultValue;
        view.cells = sub.cells.data();
        const int64_t fallback = defaultCellValue(view);
        uint64_t notValues = 0, cut = 0;
        for (uint64_t cell = 0; cell < cells; ++cell) {
            const uint32_t id = l.gids[cell] & ~kGidFlags;
            const int use = id == 0 ? -1 : findUse(id);
            // Three cases: an empty cell takes the default silently, a tile of a value tileset
            // gives its value, and any other tile has none and is counted before it gets the
            // default.
            std::optional<int64_t> v = fallback;
            if (use >= 0 && uses_[use].values) v = valueOfTile(uses_[use], id - tiled_.tilesets[use].firstGid);
            else if (id != 0) v = std::nullopt;
            if (!v) {
                ++notValues;
                v = fallback;
            }
            // A value too large is counted but not skipped: 300 in a 1-byte cell leaves its low
            // byte, 44.
            if (!storeCellValue(view, cell, *v)) ++cut;
        }
        tileLoss(notValues, " painted with tiles that name no value; they keep the default value");
        tileLoss(cut, " set to values their cells cannot hold; they keep the values' low bytes");
        open_->painted.push_back(std::move(sub));
    }

    // The open layer's sub-layers in their places: those kept as properties at their indices,
    // the painted ones in order around them; then its links, which may name painted ones.
    void closeLayer() {
        // Does nothing without an open layer, so it can be called before the first tile layer and
        // again at the end.
        if (!open_) return;
        const std::string savedWhat = layerWhat_;
        // The losses met here are worded for the open layer, so its words stand in for those of
        // the layer being read and are put back at the end.
        layerWhat_ = open_->what;
        Layer& layer = map_.layers->first[open_->index];
        const Properties& p = *open_->properties;
        const std::string& what = open_->what;
        uint32_t highest = 0;
        bool anyProperty = false;
        for (const TiledProperty& property : p) {
            int64_t index = 0;
            // The limit of 256 also bounds the loop below, which counts up to the highest index
            // found.
            if (startsWith(property.name, names::kSubLayer) &&
                parseInt(property.name.substr(std::string(names::kSubLayer).size()), index) && index >= 0 && index < 256) {
                highest = std::max(highest, static_cast<uint32_t>(index));
                anyProperty = true;
            }
        }
        std::vector<std::string> tiledNames;
        size_t nextPainted = 0;
        // Properties keep their index and painted sub-layers fill the gaps, then follow on. With
        // properties at 0 and 2 and painted A and B, the order is property 0, A, property 2, B.
        for (uint32_t s = 0; (anyProperty && s <= highest) || nextPainted < open_->painted.size(); ++s) {
            if (arrayCount(layer.subLayers) >= kMaxStoredSubLayers) {
                loss(what + ": sub-layers beyond the " + std::to_string(kMaxStoredSubLayers) + " a file holds");
                break;
            }
            if (const TiledProperty* sub = find(p, names::kSubLayer + std::to_string(s))) {
                addPropertySubLayer(layer, *sub, what);
                // Property sub-layers have no name in Tiled. The empty entry keeps the list's
                // places, and a link's name is never matched against it, because empty links are
                // excluded below.
                tiledNames.emplace_back();
            } else if (nextPainted < open_->painted.size()) {
                const PaintedSubLayer& painted = open_->painted[nextPainted++];
                if (!addSubLayer(layer, static_cast<int8_t>(painted.cellSize), painted.defaultValue))
                    throw ToolError(what + ": out of memory");
                // `last` is one past the end, so this is the sub-layer just added.
                SubLayer& added = layer.subLayers.last[-1];
                // readPaintedSubLayer let only layers of the owner's size through, so both buffers
                // have the same number of cells.
                for (uint64_t cell = 0; added.cells && cell < uint64_t{added.width} * added.height; ++cell)
                    std::memcpy(added.cells + (cell << added.slotShift), &painted.cells[cell * painted.cellSize], painted.cellSize);
                tiledNames.push_back(painted.name);
            }
        }
        for (const char* name : {names::kTilesetLink, names::kAnimationLink, names::kFrameOffsetLink}) {
            const TiledProperty* link = find(p, name);
            if (!link) continue;
            int64_t value = 0;
            // A number is tried first, so a link written "3" means index 3 even if a sub-layer
            // bears that name. Of two painted sub-layers with one name, the first is taken.
            if (parseInt(link->value, value) && value >= 0 && value <= 255) {
                linkField(layer, name) = static_cast<uint8_t>(value);
                continue;
            }
            const auto named = std::find(tiledNames.begin(), tiledNames.end(), link->value);
            if (!link->value.empty() && named != tiledNames.end())
                linkField(layer, name) = static_cast<uint8_t>(named - tiledNames.begin());
            else
                loss(what + ": " + name + " names no sub-layer of the layer (" + quoted(link->value) + ")");
        }
        // Comes after the last use of `what`, which refers to text inside open_.
        open_.reset();
        layerWhat_ = savedWhat;
    }

    void addPropertySubLayer(Layer& layer, const TiledProperty& sub, const std::string& what) {
        const std::string& text = sub.value;
        // The value has three fields with a space between each: cell size, default value, and the
        // cells as compressed base64. Without a second space, b stays npos and the property is
        // malformed.
        const size_t a = text.find(' '), b = a == std::string::npos ? a : text.find(' ', a + 1);
        int64_t cellSize = 0, defaultValue = 0;
        if (b == std::string::npos || !parseInt(text.substr(0, a), cellSize) || cellSize < 0 || cellSize > 255 ||
            !parseInt(text.substr(a + 1, b - a - 1), defaultValue) || defaultValue < 0 || defaultValue > UINT32_MAX) {
            loss(what + ": " + sub.name + " is malformed; the sub-layer is left out");
            return;
        }
        if (!addSubLayer(layer, static_cast<int8_t>(cellSize), static_cast<uint32_t>(defaultValue)))
            throw ToolError(what + ": out of memory");
        SubLayer& added = layer.subLayers.last[-1];
        // Taken from the sub-layer just added, whose slotShift tells how wide a slot is: a 10 x 10
        // layer with a shift of 1 needs 200 bytes. A layer without tiles needs none.
        const uint64_t bytes = layer.tiles ? (uint64_t{layer.width} * layer.height) << added.slotShift : 0;
        std::string cells(bytes, '\0');
        try {
            inflateExactly(base64Decode(text.substr(b + 1)), reinterpret_cast<uint8_t*>(cells.data()), bytes, false);
        } catch (const ToolError&) {
            // Emptying the buffer marks the failure for the size test below. The sub-layer itself
            // stays, with its default value in every cell.
            cells.clear();
        }
        if (cells.size() != bytes) {
            loss(what + ": " + sub.name + " does not hold the layer's cells; they keep the default value");
            return;
        }
        if (bytes) std::memcpy(added.cells, cells.data(), bytes);
    }

    const TiledMap& tiled_;
    KespMap& map_;
    const PathSettings& paths_;
    const std::string& outputFile_;
    FromTiled result_;
    std::vector<TilesetUse> uses_;
    std::vector<std::vector<uint64_t>> variants_;           // by Tiled tileset: (tile, flips) drawn
    std::vector<size_t> uniqueVariants_;                    // by Tiled tileset: its list's size when last made unique
    std::vector<std::optional<TilesetRepack>> repacks_;     // by Tiled tileset: how it was repacked
    uint32_t tileLayerNumber_ = 0;
    std::string layerName_, layerWhat_;  // while a layer converts: its name, and "the layer \"its name\""
    std::vector<LayerLoss> layerLosses_;
    std::vector<std::string> groups_, objectLayers_, imageLayers_;  // lost, by kind, in the order met
    std::vector<std::string> namedTileLayers_;  // names that do not come back
    std::optional<OpenLayer> open_;             // the Kesp layer whose sub-layers' layers may follow
};

}  // namespace

// Adds to the map it is given and returns what was lost, noted and drawn anew. When a ToolError
// leaves this function, the map keeps whatever had been added by then.
FromTiled tiledToKesp(const TiledMap& tiled, KespMap& map, const PathSettings& paths, const std::string& outputFile) {
    return FromTiledMap(tiled, map, paths, outputFile).convert();
}

}  // namespace kesp::tool
