// TMX through pugixml.
#include <pugixml.hpp>

#include <charconv>
#include <cstdio>

#include <sstream>

#include "kesp_map.h"
#include "layer_data.h"
#include "named_file.h"
#include "tiled_files.h"
#include "tiled_read_bounds.h"
#include "tool_error.h"

namespace kesp::tool {

namespace {

// Reads Tiled's XML tilesets and maps into TiledTileset and TiledMap, and writes a TiledMap back
// out as XML. readTsx and readTmx parse the text and then share the attribute helpers and
// readTilesetBody; a malformed number ends the read with a ToolError. readTmx makes one
// TiledReadBounds from the content's size and runs checkLayerTree over the whole tree before the
// recursive readLayer decodes layer data against the same bounds. Certain features met on the way
// are noted as phrases in `unsupported` while reading goes on. writeTmx leaves out several values
// that the readers' fallbacks restore, and takes base64 text already encoded from LayerData.
uint32_t uintAttribute(const pugi::xml_node& node, const char* name, uint32_t fallback = 0) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) return fallback;
    int64_t value = 0;
    // The 64-bit value lets the range test see what 32 bits would wrap: 4294967295 passes,
    // 4294967296 and -1 are refused. The whole unsigned range has to pass because gids come
    // through here too, and Tiled keeps flip flags in their top bits.
    if (!parseInt(a.value(), value) || value < 0 || value > UINT32_MAX)
        throw ToolError(std::string("<") + node.name() + "> has a bad " + name + ": \"" + a.value() + "\"");
    return static_cast<uint32_t>(value);
}

// The signed counterpart of uintAttribute, needed for chunk positions, which are negative left of
// or above an infinite map's origin. A missing attribute gives 0; one that is present but
// unreadable throws.
int64_t intAttribute(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute a = node.attribute(name);
    int64_t value = 0;
    if (a && !parseInt(a.value(), value))
        throw ToolError(std::string("<") + node.name() + "> has a bad " + name + ": \"" + a.value() + "\"");
    return value;
}

// The fallback stands in for a missing attribute only. One that is present but does not parse
// throws, so a typing error in an offset or opacity is not silently read as the default.
double doubleAttribute(const pugi::xml_node& node, const char* name, double fallback) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) return fallback;
    double value = 0;
    if (!parseDouble(a.value(), value))
        throw ToolError(std::string("<") + node.name() + "> has a bad " + name + ": \"" + a.value() + "\"");
    return value;
}

// Only "0" and "false" count as false; any other text, even an empty one, is true. Unlike the
// numeric helpers this one has no failing input.
bool boolAttribute(const pugi::xml_node& node, const char* name, bool fallback) {
    const pugi::xml_attribute a = node.attribute(name);
    return a ? std::string(a.value()) != "0" && std::string(a.value()) != "false" : fallback;
}

// Returns the properties in document order. An element without a <properties> child gives an empty
// list, because pugixml's null nodes can be iterated and simply have no children.
std::vector<TiledProperty> readProperties(const pugi::xml_node& node) {
    std::vector<TiledProperty> properties;
    for (const pugi::xml_node& p : node.child("properties").children("property")) {
        TiledProperty property;
        property.name = p.attribute("name").value();
        // Without a type attribute the property keeps the default type of TiledProperty; assigning
        // the missing attribute's empty text would overwrite it.
        if (p.attribute("type")) property.type = p.attribute("type").value();
        // Texts of several lines are written as the element's content.
        property.value = p.attribute("value") ? p.attribute("value").value() : p.text().get();
        properties.push_back(property);
    }
    return properties;
}

// Accepts six hexadecimal digits with or without a leading '#': "#ff8000" and "ff8000" both give
// 0xff8000. A missing attribute reads as empty text and throws, so callers test for the attribute
// first.
uint32_t colorAttribute(const pugi::xml_node& node, const char* name) {
    std::string text = node.attribute(name).value();
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // from_chars stops quietly at the first character that is not a digit, so the end pointer must
    // be checked as well: "12345g" parses as 0x12345 but ends early. The length test refuses short
    // forms and eight-digit colours that carry alpha.
    if (error != std::errc() || end != text.data() + text.size() || text.size() != 6)
        throw ToolError(std::string("<") + node.name() + "> has a bad " + name + " colour");
    return value;
}

// Fills in what a <tileset> element holds, whether it stands in a map or is the root of its own
// file. The first gid and the folder are not touched here; the callers set them beforehand.
void readTilesetBody(const pugi::xml_node& node, TiledTileset& tileset) {
    tileset.name = node.attribute("name").value();
    tileset.tileWidth = uintAttribute(node, "tilewidth");
    tileset.tileHeight = uintAttribute(node, "tileheight");
    tileset.tileCount = uintAttribute(node, "tilecount");
    tileset.columns = uintAttribute(node, "columns");
    tileset.margin = uintAttribute(node, "margin");
    tileset.spacing = uintAttribute(node, "spacing");
    tileset.properties = readProperties(node);
    if (const pugi::xml_node image = node.child("image")) {
        tileset.image = image.attribute("source").value();
        tileset.imageWidth = uintAttribute(image, "width");
        tileset.imageHeight = uintAttribute(image, "height");
        // Set only when the attribute exists, so that "no transparent colour" stays distinct from
        // black, whose value is 0. writeTmx relies on the difference.
        if (image.attribute("trans")) tileset.transparent = colorAttribute(image, "trans");
    }
    // Runs after the tile size, count, columns, margin, spacing and image size have been read,
    // since it works on the tileset as filled so far.
    completeFromImage(tileset);
    if (!std::string(node.attribute("class").value()).empty()) tileset.unsupported.push_back("a class");
    if (node.child("tileoffset")) tileset.unsupported.push_back("a tile drawing offset");
    if (node.child("wangsets") || node.child("terraintypes")) tileset.unsupported.push_back("Wang sets or terrains");
    // Flags gather what the tiles use, so each phrase is added to the list once however many tiles
    // call for it.
    bool animations = false, tileProperties = false, shapes = false, tileImages = false;
    for (const pugi::xml_node& tile : node.children("tile")) {
        animations |= static_cast<bool>(tile.child("animation"));
        tileProperties |= tile.child("properties") || tile.attribute("type") || tile.attribute("class");
        // Only tiles with a <properties> child are stored, so `tiles` is sparse: find a tile by
        // its id, not by its position. The same tiles also raise the tileProperties flag, as does
        // a bare type or class attribute.
        if (tile.child("properties")) tileset.tiles.push_back({uintAttribute(tile, "id"), readProperties(tile)});
        shapes |= static_cast<bool>(tile.child("objectgroup"));
        tileImages |= static_cast<bool>(tile.child("image"));
    }
    if (animations) tileset.unsupported.push_back("tile animations");
    if (tileProperties) tileset.unsupported.push_back("tile properties");
    if (shapes) tileset.unsupported.push_back("collision shapes");
    if (tileImages) tileset.unsupported.push_back("images of single tiles (an image collection)");
}

// load_buffer parses a copy of the content, so the document does not depend on the caller's
// string. The returned document owns the tree, and the node handles taken from it are valid only
// while it lives; readTsx and readTmx therefore keep it in a local until they return.
pugi::xml_document parse(const std::string& fileName, const std::string& content) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(content.data(), content.size());
    if (!parsed) throw ToolError(fileName + " is not well-formed XML: " + parsed.description());
    return document;
}

// Reads a map's <tileset>, which either holds the tileset itself or names a file through `source`.
// The first gid comes from the map in both cases, because it depends on the map's other tilesets
// and not on the tileset file.
TiledTileset readTileset(const pugi::xml_node& node, const std::string& mapFolder) {
    TiledTileset tileset;
    tileset.firstGid = uintAttribute(node, "firstgid", 1);
    tileset.folder = mapFolder;
    if (node.attribute("source")) {
        const std::string source = node.attribute("source").value();
        const std::string path = namedFile(mapFolder, source);
        // The assignment replaces the whole object, including the folder set above. The first gid
        // is therefore passed into the call, and `source` can only be set after it.
        tileset = readExternalTileset(path, tileset.firstGid);
        tileset.source = source;
    } else {
        readTilesetBody(node, tileset);
    }
    return tileset;
}

// The gids of a <data> element or of one of its chunks, in the data's encoding.
std::vector<uint32_t> readData(const pugi::xml_node& data, const pugi::xml_node& node, uint64_t cells) {
    // `data` carries the encoding and compression, `node` the content. For a finite layer the two
    // are the same element; for a chunk the attributes stand on the enclosing <data>.
    const std::string encoding = data.attribute("encoding").value();
    if (encoding == "csv") return decodeCsv(node.text().get(), cells);
    if (encoding == "base64") return decodeBase64Data(node.text().get(), data.attribute("compression").value(), cells);
    if (!encoding.empty()) throw ToolError("layer data encoded as " + encoding + " cannot be read");
    std::vector<uint32_t> gids;
    for (const pugi::xml_node& tile : node.children("tile")) {
        // Tested before the push, so the list cannot grow past `cells`: with 4 cells the fifth
        // <tile> throws. Too few tiles are caught after the loop, so a list that is returned has
        // exactly `cells` entries.
        if (gids.size() == cells) throw ToolError("layer data holds more tiles than the layer has");
        // A <tile> without a gid is an empty cell and reads as 0, which is the form writeTmx gives
        // such cells.
        gids.push_back(uintAttribute(tile, "gid"));
    }
    if (gids.size() != cells) throw ToolError("layer data holds fewer tiles than the layer has");
    return gids;
}

// Checks the layer tree before anything is read from it, without recursion: how deep its
// groups nest, and the cells its tile layers (or their chunks) declare.
void checkLayerTree(const pugi::xml_node& root, bool infinite, const TiledReadBounds& bounds) {
    struct Group {
        pugi::xml_node node;
        uint32_t depth;
    };
    // The root has depth 0, so a group directly under <map> is entered at depth 1 and one inside
    // it at depth 2. The visiting order does not matter, as only depths and a sum are taken.
    std::vector<Group> groups{{root, 0}};
    uint64_t cells = 0;
    while (!groups.empty()) {
        // Copied, not referenced: the pop destroys the entry and the pushes below may move the
        // vector's storage. The node itself is only a light handle.
        const Group group = groups.back();
        groups.pop_back();
        for (const pugi::xml_node& child : group.node.children()) {
            const std::string name = child.name();
            if (name == "group") {
                // The depth is checked before the group is pushed. readLayer recurses once for
                // each nested group, so this limit is what bounds its use of the stack.
                TiledReadBounds::enterGroup(group.depth + 1);
                groups.push_back({child, group.depth + 1});
            } else if (name == "layer" && infinite) {
                // In an infinite map the stored cells are those of the chunks, so the chunk sizes
                // are added up and the layer's own width and height are not.
                for (const pugi::xml_node& c : child.child("data").children("chunk"))
                    cells = TiledReadBounds::addCells(cells, uintAttribute(c, "width"), uintAttribute(c, "height"));
            } else if (name == "layer") {
                cells = TiledReadBounds::addCells(cells, uintAttribute(child, "width"), uintAttribute(child, "height"));
            }
        }
    }
    // One sum over the tile layers at every depth, so many middling layers count together just as
    // a single huge one does.
    bounds.checkDeclared(cells);
}

// Reads one layer element, and for a group its children in order. Attributes common to the kinds
// are read first; groups then return with their children, object and image layers return without
// content, and only tile layers go on to the cell data.
TiledLayer readLayer(const pugi::xml_node& node, bool infinite, TiledReadBounds& bounds) {
    TiledLayer layer;
    const std::string kind = node.name();
    layer.kind = kind == "layer" ? TiledLayer::Kind::kTiles : kind == "objectgroup" ? TiledLayer::Kind::kObjects
               : kind == "imagelayer" ? TiledLayer::Kind::kImage : TiledLayer::Kind::kGroup;
    layer.name = node.attribute("name").value();
    layer.offsetX = doubleAttribute(node, "offsetx", 0);
    layer.offsetY = doubleAttribute(node, "offsety", 0);
    layer.opacity = doubleAttribute(node, "opacity", 1);
    // The original spelling is kept beside the number so that writeTmx can put it back without
    // reformatting it.
    layer.opacityText = node.attribute("opacity").value();
    layer.parallaxX = doubleAttribute(node, "parallaxx", 1);
    layer.parallaxY = doubleAttribute(node, "parallaxy", 1);
    layer.visible = boolAttribute(node, "visible", true);
    layer.tint = node.attribute("tintcolor").value();
    layer.className = node.attribute("class").value();
    layer.properties = readProperties(node);
    if (layer.kind == TiledLayer::Kind::kGroup) {  // its depth was checked with the tree
        // The <properties> child was read above and is not a layer, so it is passed over here.
        for (const pugi::xml_node& child : node.children())
            if (std::string(child.name()) != "properties") layer.children.push_back(readLayer(child, infinite, bounds));
        return layer;
    }
    if (layer.kind != TiledLayer::Kind::kTiles) return layer;
    layer.width = uintAttribute(node, "width");
    layer.height = uintAttribute(node, "height");
    const pugi::xml_node data = node.child("data");
    if (infinite) {
        std::vector<Chunk> chunks;
        for (const pugi::xml_node& c : data.children("chunk")) {
            Chunk chunk{intAttribute(c, "x"), intAttribute(c, "y"), uintAttribute(c, "width"), uintAttribute(c, "height"), {}};
            // Widening before the multiplication matters: 65536 x 65536 would wrap to 0 in 32 bits
            // and pass the test. The size is checked and charged to the bounds before readData
            // decodes that many gids.
            if (uint64_t{chunk.width} * chunk.height > kMaxLayerCells) throw ToolError("a chunk is too large");
            bounds.takeCells(uint64_t{chunk.width} * chunk.height, "a chunk of layer " + layer.name);
            chunk.gids = readData(data, c, uint64_t{chunk.width} * chunk.height);
            chunks.push_back(std::move(chunk));
        }
        placeChunks(layer, chunks, bounds);
        return layer;
    }
    const uint64_t cells = uint64_t{layer.width} * layer.height;
    if (cells > kMaxLayerCells) throw ToolError("layer " + layer.name + " is too large");
    bounds.takeCells(cells, "layer " + layer.name);
    // The decoders know nothing of the layer they work for, so its name is put in front of their
    // message here.
    try {
        layer.gids = readData(data, data, cells);
    } catch (const ToolError& e) {
        throw ToolError("layer " + layer.name + ": " + e.what());
    }
    return layer;
}

// pugixml writes into a string.
struct StringWriter : pugi::xml_writer {
    std::string text;
    // pugixml may hand over the output in several pieces, so each is appended.
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

// The node is a handle taken by value; what is appended still lands in the caller's document. An
// empty list writes no <properties> element at all.
void writeProperties(pugi::xml_node node, const std::vector<TiledProperty>& properties) {
    if (properties.empty()) return;
    pugi::xml_node list = node.append_child("properties");
    for (const TiledProperty& p : properties) {
        pugi::xml_node property = list.append_child("property");
        property.append_attribute("name") = p.name.c_str();
        // "string" is the type Tiled assumes when none is written, so it is left out.
        if (p.type != "string") property.append_attribute("type") = p.type.c_str();
        // As an attribute, line breaks and tabs are written as character references and
        // come back unchanged.
        property.append_attribute("value") = p.value.c_str();
    }
}

std::string hexColor(uint32_t rgb) {
    char text[8];
    // The mask keeps the value to six digits, which with the terminating zero take 7 of the 8
    // bytes. Leading zeros are kept, so 0xff becomes "0000ff", a length colorAttribute accepts.
    std::snprintf(text, sizeof text, "%06x", rgb & 0xFFFFFF);
    return text;
}

}  // namespace

// `fileName` serves the error messages and gives the folder. The first gid is the caller's, as a
// tileset file does not hold one.
TiledTileset readTsx(const std::string& fileName, const std::string& content, uint32_t firstGid) {
    const pugi::xml_document document = parse(fileName, content);
    const pugi::xml_node root = document.child("tileset");
    if (!root) throw ToolError(fileName + " is not a Tiled tileset");
    TiledTileset tileset;
    tileset.firstGid = firstGid;
    tileset.folder = folderOf(fileName);
    readTilesetBody(root, tileset);
    return tileset;
}

TiledMap readTmx(const std::string& fileName, const std::string& content) {
    const pugi::xml_document document = parse(fileName, content);
    const pugi::xml_node root = document.child("map");
    if (!root) throw ToolError(fileName + " is not a Tiled map");
    TiledMap map;
    map.folder = folderOf(fileName);
    // Presence is tested because a missing attribute reads as empty text in pugixml. The defaults
    // are the ones Tiled assumes.
    map.orientation = root.attribute("orientation") ? root.attribute("orientation").value() : "orthogonal";
    map.renderOrder = root.attribute("renderorder") ? root.attribute("renderorder").value() : "right-down";
    map.width = uintAttribute(root, "width");
    map.height = uintAttribute(root, "height");
    map.tileWidth = uintAttribute(root, "tilewidth");
    map.tileHeight = uintAttribute(root, "tileheight");
    map.infinite = boolAttribute(root, "infinite", false);
    if (root.attribute("backgroundcolor")) map.unsupported.push_back("a background colour");
    if (!std::string(root.attribute("class").value()).empty()) map.unsupported.push_back("a class");
    if (doubleAttribute(root, "parallaxoriginx", 0) != 0 || doubleAttribute(root, "parallaxoriginy", 0) != 0)
        map.unsupported.push_back("a parallax origin");
    map.properties = readProperties(root);
    TiledReadBounds bounds(content.size());
    // Must come before the loop below: it settles nesting depth and declared cells for the whole
    // tree, and readLayer counts on that when it recurses.
    checkLayerTree(root, map.infinite, bounds);
    for (const pugi::xml_node& node : root.children()) {
        const std::string name = node.name();
        if (name == "tileset") map.tilesets.push_back(readTileset(node, map.folder));
        else if (name == "layer" || name == "objectgroup" || name == "imagelayer" || name == "group")
            map.layers.push_back(readLayer(node, map.infinite, bounds));
    }
    return map;
}

// Writes a finite map whose layers are all <layer> elements at the top level. `layerData` must
// match `map.layers` in order, since base64 text is picked by the layer's position.
std::string writeTmx(const TiledMap& map, const LayerData& layerData) {
    const DataEncoding encoding = layerData.encoding;
    pugi::xml_document document;
    // Appended first so that it heads the file. pugixml writes a declaration of its own only when
    // the document has none, and that one would not name the encoding.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = document.append_child("map");
    root.append_attribute("version") = "1.8";
    root.append_attribute("orientation") = map.orientation.c_str();
    root.append_attribute("renderorder") = map.renderOrder.c_str();
    root.append_attribute("width") = map.width;
    root.append_attribute("height") = map.height;
    root.append_attribute("tilewidth") = map.tileWidth;
    root.append_attribute("tileheight") = map.tileHeight;
    root.append_attribute("infinite") = 0;
    // Layer ids run from 1 in the loop below, so the next free one is the count plus 1: three
    // layers take 1 to 3 and leave 4.
    root.append_attribute("nextlayerid") = static_cast<unsigned>(map.layers.size() + 1);
    root.append_attribute("nextobjectid") = 1;
    writeProperties(root, map.properties);
    for (const TiledTileset& t : map.tilesets) {
        pugi::xml_node node = root.append_child("tileset");
        node.append_attribute("firstgid") = t.firstGid;
        node.append_attribute("name") = t.name.c_str();
        node.append_attribute("tilewidth") = t.tileWidth;
        node.append_attribute("tileheight") = t.tileHeight;
        node.append_attribute("tilecount") = t.tileCount;
        node.append_attribute("columns") = t.columns;
        writeProperties(node, t.properties);
        if (!t.image.empty()) {
            pugi::xml_node image = node.append_child("image");
            image.append_attribute("source") = t.image.c_str();
            if (t.transparent) image.append_attribute("trans") = hexColor(*t.transparent).c_str();
            image.append_attribute("width") = t.imageWidth;
            image.append_attribute("height") = t.imageHeight;
        }
        for (const TiledTile& tile : t.tiles) {
            pugi::xml_node element = node.append_child("tile");
            element.append_attribute("id") = tile.id;
            writeProperties(element, tile.properties);
        }
    }
    const std::string compression = compressionOf(encoding);
    unsigned id = 1;
    for (const TiledLayer& l : map.layers) {
        pugi::xml_node node = root.append_child("layer");
        node.append_attribute("id") = id++;
        node.append_attribute("name") = l.name.c_str();
        node.append_attribute("width") = l.width;
        node.append_attribute("height") = l.height;
        // Opacity 1, visible and offset 0 are what readLayer assumes for missing attributes, so
        // only differing values are written.
        if (!l.opacityText.empty() && l.opacityText != "1") node.append_attribute("opacity") = l.opacityText.c_str();
        if (!l.visible) node.append_attribute("visible") = 0;
        if (l.offsetX != 0) node.append_attribute("offsetx") = static_cast<long long>(l.offsetX);
        if (l.offsetY != 0) node.append_attribute("offsety") = static_cast<long long>(l.offsetY);
        writeProperties(node, l.properties);
        pugi::xml_node data = node.append_child("data");
        switch (encoding) {
            case DataEncoding::kXml:
                for (uint32_t gid : l.gids) {
                    pugi::xml_node tile = data.append_child("tile");
                    if (gid != 0) tile.append_attribute("gid") = gid;
                }
                break;
            case DataEncoding::kCsv:
                data.append_attribute("encoding") = "csv";
                data.text() = encodeCsv(l.gids, l.width).c_str();
                break;
            default:
                data.append_attribute("encoding") = "base64";
                if (!compression.empty()) data.append_attribute("compression") = compression.c_str();
                // `id` was already advanced for this layer, so its position is id - 2: the first
                // layer has id 1, `id` is now 2, and the index is 0.
                data.text() = layerData.base64[id - 2].c_str();
                break;
        }
    }
    StringWriter writer;
    document.save(writer, " ", pugi::format_default, pugi::encoding_utf8);
    return writer.text;
}

}  // namespace kesp::tool
