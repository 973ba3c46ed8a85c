// Tiled's JSON map format through nlohmann-json.
#include <nlohmann/json.hpp>

#include <charconv>

#include "decimal_text.h"
#include "kesp_map.h"
#include "layer_data.h"
#include "named_file.h"
#include "tiled_files.h"
#include "tiled_read_bounds.h"
#include "tool_error.h"

namespace kesp::tool {

namespace {

using Json = nlohmann::json;

// Looks up a key and hands back a reference into `object`, or to one shared null value when the
// key is missing, so callers treat a missing key and an explicit null alike. The reference lives
// no longer than the parsed document. Anything but an object is refused first, because `find` on
// another kind of value would not give a usable answer.
const Json& member(const Json& object, const char* name) {
    static const Json kNone;
    if (!object.is_object()) throw ToolError("a JSON value that should be an object is not");
    const auto found = object.find(name);
    return found == object.end() ? kNone : *found;
}

// A missing or null member gives `fallback`, while a member of the wrong kind throws: a bad value
// is not quietly replaced. The other typed readers below keep the same rule.
uint32_t uintMember(const Json& object, const char* name, uint32_t fallback = 0) {
    const Json& value = member(object, name);
    if (value.is_null()) return fallback;
    // The library counts unsigned values as integers too. One beyond the int64_t range turns
    // negative in the conversion, as 18446744073709551615 becomes -1, so the test below zero
    // refuses it as well. 4294967295 passes, 4294967296 does not, and 5.0 is refused because it is
    // stored as a float.
    if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > UINT32_MAX)
        throw ToolError(std::string("\"") + name + "\" is not a count");
    return static_cast<uint32_t>(value.get<int64_t>());
}

int64_t intMember(const Json& object, const char* name) {
    const Json& value = member(object, name);
    if (value.is_null()) return 0;
    if (!value.is_number_integer()) throw ToolError(std::string("\"") + name + "\" is not a whole number");
    return value.get<int64_t>();
}

double doubleMember(const Json& object, const char* name, double fallback) {
    const Json& value = member(object, name);
    if (value.is_null()) return fallback;
    if (!value.is_number()) throw ToolError(std::string("\"") + name + "\" is not a number");
    return value.get<double>();
}

std::string stringMember(const Json& object, const char* name) {
    const Json& value = member(object, name);
    if (value.is_null()) return "";
    if (!value.is_string()) throw ToolError(std::string("\"") + name + "\" is not a text");
    return value.get<std::string>();
}

bool boolMember(const Json& object, const char* name, bool fallback) {
    const Json& value = member(object, name);
    if (value.is_null()) return fallback;
    if (!value.is_boolean()) throw ToolError(std::string("\"") + name + "\" is not true or false");
    return value.get<bool>();
}

// Returns a reference, so loops over the result walk the document itself and may keep pointers to
// its elements. A missing list is a shared empty array, which lets callers loop without a test of
// their own.
const Json& arrayMember(const Json& object, const char* name) {
    static const Json kEmpty = Json::array();
    const Json& value = member(object, name);
    if (value.is_null()) return kEmpty;
    if (!value.is_array()) throw ToolError(std::string("\"") + name + "\" is not a list");
    return value;
}

// Floats go through shortestText rather than the library's own dump, so that the text is formed by
// the tools' number code; integers dump as their plain digits.
std::string numberText(const Json& value) {
    if (value.is_number_float()) return shortestText(value.get<double>());
    return value.dump();
}

std::vector<TiledProperty> readProperties(const Json& object) {
    std::vector<TiledProperty> properties;
    for (const Json& p : arrayMember(object, "properties")) {
        TiledProperty property;
        property.name = stringMember(p, "name");
        // The type is assigned only when present: stringMember would give an empty text for a
        // missing one and wipe out the default that TiledProperty starts with.
        if (!member(p, "type").is_null()) property.type = stringMember(p, "type");
        const Json& value = member(p, "value");
        // Values are kept as text whatever their JSON kind, so true becomes "true" and 5 becomes
        // "5". A string is taken out with get, since dump would add quotes and escapes; a list or
        // object is kept as its JSON text.
        if (value.is_string()) property.value = value.get<std::string>();
        else if (value.is_boolean()) property.value = value.get<bool>() ? "true" : "false";
        else if (value.is_number()) property.value = numberText(value);
        else property.value = value.dump();
        properties.push_back(property);
    }
    return properties;
}

// `holder` is the layer itself or one chunk of it, whichever carries "data". The encoding and
// compression are passed in because chunks do not state their own: readLayer takes them from the
// layer. `cells` is the count the holder declares.
std::vector<uint32_t> readData(const Json& holder, const std::string& encoding, const std::string& compression,
                               uint64_t cells) {
    const Json& data = member(holder, "data");
    if (encoding == "base64") {
        if (!data.is_string()) throw ToolError("base64 layer data is not a text");
        return decodeBase64Data(data.get<std::string>(), compression, cells);
    }
    // An absent encoding means a plain list of numbers, the same as "csv". `compression` plays no
    // part on this path.
    if (!encoding.empty() && encoding != "csv") throw ToolError("layer data encoded as " + encoding + " cannot be read");
    if (!data.is_array()) throw ToolError("layer data is not a list of tile numbers");
    // The exact count is demanded before anything is reserved or copied, so the result has one gid
    // for each declared cell.
    if (data.size() != cells)
        throw ToolError("layer data holds " + std::to_string(data.size()) + " tiles where the layer has " +
                        std::to_string(cells));
    std::vector<uint32_t> gids;
    gids.reserve(cells);
    for (const Json& gid : data) {
        if (!gid.is_number_integer() || gid.get<int64_t>() < 0 || gid.get<int64_t>() > UINT32_MAX)
            throw ToolError("layer data holds something other than tile numbers");
        gids.push_back(static_cast<uint32_t>(gid.get<int64_t>()));
    }
    return gids;
}

// Fills everything but firstGid, folder and source, which the callers set. It serves both tilesets
// embedded in a map and external files, and what the tools cannot carry over is noted in
// `unsupported` instead of being refused.
void readTilesetBody(const Json& t, TiledTileset& tileset) {
    tileset.name = stringMember(t, "name");
    tileset.tileWidth = uintMember(t, "tilewidth");
    tileset.tileHeight = uintMember(t, "tileheight");
    tileset.tileCount = uintMember(t, "tilecount");
    tileset.columns = uintMember(t, "columns");
    tileset.margin = uintMember(t, "margin");
    tileset.spacing = uintMember(t, "spacing");
    tileset.image = stringMember(t, "image");
    tileset.imageWidth = uintMember(t, "imagewidth");
    tileset.imageHeight = uintMember(t, "imageheight");
    tileset.properties = readProperties(t);
    std::string trans = stringMember(t, "transparentcolor");
    if (!trans.empty()) {
        // The leading # is optional. "#ff00ff" loses it and is parsed as 0xff00ff; the checks on
        // the end and the length of six refuse "#fff", eight digits, and any text with a character
        // that is not hexadecimal.
        if (trans[0] == '#') trans.erase(0, 1);
        uint32_t rgb = 0;
        const auto [end, error] = std::from_chars(trans.data(), trans.data() + trans.size(), rgb, 16);
        if (error != std::errc() || end != trans.data() + trans.size() || trans.size() != 6)
            throw ToolError("a tileset's transparent colour is not #rrggbb");
        tileset.transparent = rgb;
    }
    // Comes after the image, size and colour members are read, since it works on the tileset as
    // filled so far.
    completeFromImage(tileset);
    if (!stringMember(t, "class").empty()) tileset.unsupported.push_back("a class");
    if (!member(t, "tileoffset").is_null()) tileset.unsupported.push_back("a tile drawing offset");
    if (!member(t, "wangsets").is_null() || !member(t, "terrains").is_null())
        tileset.unsupported.push_back("Wang sets or terrains");
    // Tiled before 1.2 keyed "tiles" by tile id, and kept tile properties apart.
    bool animations = false, tileProperties = !member(t, "tileproperties").is_null(), shapes = false, tileImages = false;
    // Pointers into `t`, not copies, so that both forms of the list go through one loop; they stay
    // valid because `t` outlives this function's use of them.
    std::vector<const Json*> tiles;
    const Json& listed = member(t, "tiles");
    if (listed.is_object()) {
        for (const auto& entry : listed.items()) tiles.push_back(&entry.value());
    } else {
        for (const Json& tile : arrayMember(t, "tiles")) tiles.push_back(&tile);
    }
    for (const Json* entry : tiles) {
        const Json& tile = *entry;
        animations |= !member(tile, "animation").is_null();
        tileProperties |= !member(tile, "properties").is_null() || !member(tile, "type").is_null() ||
                          !member(tile, "class").is_null();
        // Only entries of the list form carry their id inside them. In the keyed form the id is
        // the key, which is not at hand here, so those entries count for the flags below but are
        // not added to `tiles`.
        if (!member(tile, "properties").is_null() && listed.is_array())
            tileset.tiles.push_back({uintMember(tile, "id", 0), readProperties(tile)});
        shapes |= !member(tile, "objectgroup").is_null();
        tileImages |= !member(tile, "image").is_null();
    }
    if (animations) tileset.unsupported.push_back("tile animations");
    if (tileProperties) tileset.unsupported.push_back("tile properties");
    if (shapes) tileset.unsupported.push_back("collision shapes");
    if (tileImages) tileset.unsupported.push_back("images of single tiles (an image collection)");
}

// Turns the library's exceptions into ToolError with the file's name, so callers have one kind of
// failure to handle.
Json parse(const std::string& fileName, const std::string& content) {
    try {
        return Json::parse(content);
    } catch (const Json::exception& e) {
        throw ToolError(fileName + " is not well-formed JSON: " + e.what());
    }
}

// A tileset without "source" is embedded, and its image is named relative to the map's folder. One
// with a source holds little more than its firstgid here, and the rest is read from the named
// file.
TiledTileset readTileset(const Json& t, const std::string& mapFolder) {
    TiledTileset tileset;
    tileset.firstGid = uintMember(t, "firstgid", 1);
    tileset.folder = mapFolder;
    tileset.source = stringMember(t, "source");
    if (tileset.source.empty()) {
        readTilesetBody(t, tileset);
        return tileset;
    }
    const std::string path = namedFile(mapFolder, tileset.source);
    TiledTileset external = readExternalTileset(path, tileset.firstGid);
    // Puts back the reference as the map wrote it, not the path it was resolved to.
    external.source = tileset.source;
    return external;
}

// Checks the layer tree before anything is read from it, without recursion: how deep its
// groups nest, and the cells its tile layers (or their chunks) declare.
void checkLayerTree(const Json& root, bool infinite, const TiledReadBounds& bounds) {
    struct Group {
        const Json* node;
        uint32_t depth;
    };
    // The root counts as depth 0, so a group directly in the map has depth 1 and a group inside
    // that has depth 2. The explicit stack keeps deep nesting off the call stack.
    std::vector<Group> groups{{&root, 0}};
    uint64_t cells = 0;
    while (!groups.empty()) {
        const Group group = groups.back();
        groups.pop_back();
        for (const Json& child : arrayMember(*group.node, "layers")) {
            const std::string type = stringMember(child, "type");
            if (type == "group") {
                TiledReadBounds::enterGroup(group.depth + 1);
                groups.push_back({&child, group.depth + 1});
            } else if (type == "tilelayer" && infinite) {
                // In an infinite map the chunks hold the cells, so their sizes are summed and the
                // layer's own width and height are left out of the count.
                for (const Json& c : arrayMember(child, "chunks"))
                    cells = TiledReadBounds::addCells(cells, uintMember(c, "width"), uintMember(c, "height"));
            } else if (type == "tilelayer") {
                cells = TiledReadBounds::addCells(cells, uintMember(child, "width"), uintMember(child, "height"));
            }
        }
    }
    bounds.checkDeclared(cells);
}

// Calls itself for groups, so checkLayerTree must have passed the tree first; that check is what
// limits the recursion. `bounds` is shared by the whole map, and every tile layer or chunk takes
// its cells from it before its data is decoded.
TiledLayer readLayer(const Json& l, bool infinite, TiledReadBounds& bounds) {
    TiledLayer layer;
    const std::string type = stringMember(l, "type");
    // A missing type reads as an empty text and ends in the throw, like any unknown type.
    layer.kind = type == "tilelayer" ? TiledLayer::Kind::kTiles : type == "objectgroup" ? TiledLayer::Kind::kObjects
               : type == "imagelayer" ? TiledLayer::Kind::kImage : type == "group" ? TiledLayer::Kind::kGroup
               : throw ToolError("a layer of unknown type \"" + type + "\"");
    layer.name = stringMember(l, "name");
    layer.offsetX = doubleMember(l, "offsetx", 0);
    layer.offsetY = doubleMember(l, "offsety", 0);
    layer.opacity = doubleMember(l, "opacity", 1);
    // Keeps the number's text beside its value, for writeTiledJson to form the opacity from. It
    // stays empty when the map gives no opacity, and the writer then puts 1.
    if (member(l, "opacity").is_number()) layer.opacityText = numberText(member(l, "opacity"));
    layer.parallaxX = doubleMember(l, "parallaxx", 1);
    layer.parallaxY = doubleMember(l, "parallaxy", 1);
    layer.visible = boolMember(l, "visible", true);
    layer.tint = stringMember(l, "tintcolor");
    layer.className = stringMember(l, "class");
    layer.properties = readProperties(l);
    if (layer.kind == TiledLayer::Kind::kGroup) {  // its depth was checked with the tree
        for (const Json& child : arrayMember(l, "layers")) layer.children.push_back(readLayer(child, infinite, bounds));
        return layer;
    }
    // Object and image layers end here with the common attributes alone; their content is not
    // read.
    if (layer.kind != TiledLayer::Kind::kTiles) return layer;
    layer.width = uintMember(l, "width");
    layer.height = uintMember(l, "height");
    const std::string encoding = stringMember(l, "encoding");
    const std::string compression = stringMember(l, "compression");
    if (infinite) {
        std::vector<Chunk> chunks;
        for (const Json& c : arrayMember(l, "chunks")) {
            Chunk chunk{intMember(c, "x"), intMember(c, "y"), uintMember(c, "width"), uintMember(c, "height"), {}};
            // The product is taken in 64 bits, where two 32-bit sizes cannot overflow: 65536 by
            // 65536 would be 0 in 32 bits and pass the limit. The limit comes before takeCells and
            // the decoding.
            if (uint64_t{chunk.width} * chunk.height > kMaxLayerCells) throw ToolError("a chunk is too large");
            bounds.takeCells(uint64_t{chunk.width} * chunk.height, "a chunk of layer " + layer.name);
            chunk.gids = readData(c, encoding, compression, uint64_t{chunk.width} * chunk.height);
            chunks.push_back(std::move(chunk));
        }
        placeChunks(layer, chunks, bounds);
        return layer;
    }
    const uint64_t cells = uint64_t{layer.width} * layer.height;
    if (cells > kMaxLayerCells) throw ToolError("layer " + layer.name + " is too large");
    bounds.takeCells(cells, "layer " + layer.name);
    // readData does not know which layer it is reading, so its message is given the layer's name
    // here.
    try {
        layer.gids = readData(l, encoding, compression, cells);
    } catch (const ToolError& e) {
        throw ToolError("layer " + layer.name + ": " + e.what());
    }
    return layer;
}

// A float as the number its shortest text names, which is what Tiled reads from TMX: the JSON
// and the TMX of one map give Tiled the same value.
double floatJson(const std::string& text) {
    // The text "0.1" becomes the nearest float, whose shortest text is "0.1" again, and that is
    // parsed as the double 0.1. Converting the float directly would give 0.10000000149011612.
    float number = 0;
    parseFloat(text, number);
    double value = 0;
    parseDouble(floatText(number), value);
    return value;
}

// Turns the stored texts back into JSON kinds by type, the reverse of readProperties: "5" of type
// int is written as the number 5. Types not named here keep their value as a string.
Json propertiesJson(const std::vector<TiledProperty>& properties) {
    Json list = Json::array();
    for (const TiledProperty& p : properties) {
        Json value;
        if (p.type == "int") {
            int64_t number = 0;
            parseInt(p.value, number);
            value = number;
        } else if (p.type == "float") {
            value = floatJson(p.value);
        } else if (p.type == "bool") {
            value = p.value == "true";
        } else {
            value = p.value;
        }
        list.push_back(Json{{"name", p.name}, {"type", p.type}, {"value", value}});
    }
    return list;
}

}  // namespace

TiledTileset readTsj(const std::string& fileName, const std::string& content, uint32_t firstGid) {
    TiledTileset tileset;
    // The tileset's first gid belongs to the map that refers to it, so it comes from the caller.
    // The folder is the tileset file's own, not the map's.
    tileset.firstGid = firstGid;
    tileset.folder = folderOf(fileName);
    readTilesetBody(parse(fileName, content), tileset);
    return tileset;
}

TiledMap readTiledJson(const std::string& fileName, const std::string& content) {
    const Json root = parse(fileName, content);
    // Whether the root is an object is tested first, since member would otherwise throw its own,
    // less helpful message. A map without "type" is accepted; one with another type, such as a
    // tileset, is not.
    if (!root.is_object() || (!member(root, "type").is_null() && stringMember(root, "type") != "map"))
        throw ToolError(fileName + " is not a Tiled map");
    TiledMap map;
    map.folder = folderOf(fileName);
    // Assigned only when present, so that a missing member leaves the default of TiledMap instead
    // of an empty text.
    if (!member(root, "orientation").is_null()) map.orientation = stringMember(root, "orientation");
    if (!member(root, "renderorder").is_null()) map.renderOrder = stringMember(root, "renderorder");
    map.width = uintMember(root, "width");
    map.height = uintMember(root, "height");
    map.tileWidth = uintMember(root, "tilewidth");
    map.tileHeight = uintMember(root, "tileheight");
    map.infinite = boolMember(root, "infinite", false);
    if (!member(root, "backgroundcolor").is_null()) map.unsupported.push_back("a background colour");
    if (!stringMember(root, "class").empty()) map.unsupported.push_back("a class");
    if (doubleMember(root, "parallaxoriginx", 0) != 0 || doubleMember(root, "parallaxoriginy", 0) != 0)
        map.unsupported.push_back("a parallax origin");
    map.properties = readProperties(root);
    for (const Json& t : arrayMember(root, "tilesets")) map.tilesets.push_back(readTileset(t, map.folder));
    // The bounds start from the length of the JSON text, and checkLayerTree must run before the
    // first readLayer: it holds the declared cells and the nesting against the limits before any
    // layer is built.
    TiledReadBounds bounds(content.size());
    checkLayerTree(root, map.infinite, bounds);
    for (const Json& l : arrayMember(root, "layers")) map.layers.push_back(readLayer(l, map.infinite, bounds));
    return map;
}

// Writes every entry of `map.layers` as a tile layer and every tileset in full, without looking at
// a layer's kind or children or at a tileset's source. For base64 encodings `layerData.base64`
// must hold one text for each layer, in the order of `map.layers`.
std::string writeTiledJson(const TiledMap& map, const LayerData& layerData) {
    const DataEncoding encoding = layerData.encoding;
    // The library's default object sorts its keys, so the order of the assignments below does not
    // show in the file.
    Json root = Json::object();
    root["type"] = "map";
    root["version"] = "1.8";
    root["orientation"] = map.orientation;
    root["renderorder"] = map.renderOrder;
    root["width"] = map.width;
    root["height"] = map.height;
    root["tilewidth"] = map.tileWidth;
    root["tileheight"] = map.tileHeight;
    root["infinite"] = false;
    root["compressionlevel"] = -1;
    // Layers get the ids 1 to n below, so the next free one is n + 1: 4 for three layers.
    root["nextlayerid"] = map.layers.size() + 1;
    root["nextobjectid"] = 1;
    if (!map.properties.empty()) root["properties"] = propertiesJson(map.properties);
    // Made an array explicitly: a default Json is null, and a map without tilesets would get null
    // in place of an empty list.
    Json tilesets = Json::array();
    for (const TiledTileset& t : map.tilesets) {
        Json tileset = {{"firstgid", t.firstGid}, {"name", t.name},          {"tilewidth", t.tileWidth},
                        {"tileheight", t.tileHeight}, {"tilecount", t.tileCount}, {"columns", t.columns},
                        {"margin", 0},               {"spacing", 0}};
        if (!t.image.empty()) {
            tileset["image"] = t.image;
            tileset["imagewidth"] = t.imageWidth;
            tileset["imageheight"] = t.imageHeight;
        }
        if (t.transparent) {
            // Eight characters are exactly the #, six digits and the closing zero; the mask keeps
            // the number to six digits. 0x00ff00 gives "#00ff00", with its leading zeros.
            char text[8];
            std::snprintf(text, sizeof text, "#%06x", *t.transparent & 0xFFFFFF);
            tileset["transparentcolor"] = text;
        }
        if (!t.properties.empty()) tileset["properties"] = propertiesJson(t.properties);
        if (!t.tiles.empty()) {
            Json tiles = Json::array();
            for (const TiledTile& tile : t.tiles)
                tiles.push_back({{"id", tile.id}, {"properties", propertiesJson(tile.properties)}});
            tileset["tiles"] = tiles;
        }
        tilesets.push_back(tileset);
    }
    root["tilesets"] = tilesets;
    Json layers = Json::array();
    const std::string compression = compressionOf(encoding);
    unsigned id = 1;
    for (const TiledLayer& l : map.layers) {
        Json layer = {{"type", "tilelayer"}, {"id", id++}, {"name", l.name}, {"width", l.width}, {"height", l.height},
                      {"x", 0},              {"y", 0},     {"visible", l.visible}};
        layer["opacity"] = l.opacityText.empty() ? 1.0 : floatJson(l.opacityText);
        // Offsets of 0 are left out, which readLayer reads back as 0.
        if (l.offsetX != 0) layer["offsetx"] = static_cast<int64_t>(l.offsetX);
        if (l.offsetY != 0) layer["offsety"] = static_cast<int64_t>(l.offsetY);
        if (!l.properties.empty()) layer["properties"] = propertiesJson(l.properties);
        // JSON has no counterpart to the XML form of tile data, so both encodings become a plain
        // list of gids. No "encoding" member is written, and readData takes its absence to mean
        // such a list.
        if (encoding == DataEncoding::kCsv || encoding == DataEncoding::kXml) {
            layer["data"] = l.gids;
        } else {
            layer["encoding"] = "base64";
            if (!compression.empty()) layer["compression"] = compression;
            // `id` was already advanced when the layer object was made: for the first layer it is
            // 2 here, which gives index 0. Moving the increment would shift every layer's data.
            layer["data"] = layerData.base64[id - 2];
        }
        layers.push_back(layer);
    }
    root["layers"] = layers;
    return root.dump(1) + "\n";
}

}  // namespace kesp::tool
