/*
 * Carries out the tool's info, check, convert and render commands on Kesp, TMX and Tiled JSON
 * maps. The input's format is told from its bytes, and its content ends up in a KespMap: a Kesp
 * file is loaded into one, a Tiled map is converted into one. Describing, drawing and writing then
 * work from that map, with load reports, notes and losses carried beside it. Requests that cannot
 * be met are thrown as ToolError, while check and a strict convert answer through the returned
 * exit status. The progress line is cleared before results or warnings are printed.
 */
#include "commands.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "check_report.h"
#include "conversion.h"
#include "every_core.h"
#include "map_conversion.h"
#include "mapfile/kesp_ostream.h"
#include "mapfile/map_file_format.h"
#include "model/property_map.h"
#include "output_file.h"
#include "progress.h"
#include "render.h"
#include "text_codec.h"
#include "tiled_files.h"
#include "sub_layer_values.h"
#include "tool_error.h"

namespace kesp::tool {

namespace {

using Json = nlohmann::ordered_json;

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold for bytes above 127.
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// An image given for a tileset position the map lacks would be ignored: it is refused.
void requireGivenTilesets(const KespMap& map, const CommonOptions& options) {
    // Positions count from 0, so a map with 2 tilesets accepts 0 and 1 and refuses 2.
    const uint32_t count = arrayCount(*map.tilesets);
    for (const auto& [index, file] : options.tilesetImages)
        if (index >= count)
            throw ToolError("--tileset " + std::to_string(index) + "=" + file + ": there is no tileset " +
                            std::to_string(index) + " (the map has " + std::to_string(count) + ")");
}

// A Kesp map from a map file of any of the three formats.
struct Loaded {
    // Depending on format either kesp or tiled is filled, and the other keeps its empty lists.
    // Callers can therefore print the reports, notes and losses of both without asking which it
    // was.
    MapFormat format = MapFormat::kKesp;
    std::optional<int32_t> level;
    LoadResult kesp;
    FromTiled tiled;
    std::vector<uint8_t> bytes;  // the file's
};

// A Tiled map read and converted into `map` as for a Kesp file named `outputFile`.
FromTiled convertTiled(const std::string& file, const std::vector<uint8_t>& bytes, MapFormat format,
                       const CommonOptions& options, KespMap& map, const std::string& outputFile) {
    return convertTiledMap(file, std::string(bytes.begin(), bytes.end()), format == MapFormat::kTmx, options.paths, map,
                           outputFile, progressStep);
}

// The Kesp file a Tiled map converts to when nothing else is named: beside it.
std::string kespNameFor(const std::string& file) {
    // Replaces the extension and keeps the folder: maps/a.tmx gives maps/a.kmap. info and check
    // pass this name to the conversion although they write no file.
    return std::filesystem::path(file).replace_extension(".kmap").string();
}

// `withLevel`: learn the level a Kesp file was written at, for outputs that keep it.
Loaded loadAny(const std::string& file, const CommonOptions& options, KespMap& map, const std::string& outputFile,
               bool withLevel) {
    progressStep("reading " + file);
    std::vector<uint8_t> bytes = readWholeFile(file);
    Loaded loaded;
    loaded.format = detectFormat(file, bytes);
    if (loaded.format == MapFormat::kKesp) {
        KespFileRead read = readKespForConversion(file, bytes, options.paths, map, withLevel, progressStep);
        // Taken over whether or not the file loaded without reports; the callers print those as
        // warnings.
        loaded.kesp = std::move(read.load);
        loaded.level = read.level;
    } else {
        loaded.tiled = convertTiled(file, bytes, loaded.format, options, map, outputFile);
        // A Tiled map brings its level from the conversion, so it is set whatever withLevel says.
        // It stays empty when the map names none.
        loaded.level = loaded.tiled.level;
    }
    // Moved last, because both branches still read the bytes. runConvert needs them later to find
    // the level that writes the same file again.
    loaded.bytes = std::move(bytes);
    return loaded;
}

const char* formatName(MapFormat format) {
    return format == MapFormat::kKesp ? "kesp" : format == MapFormat::kTmx ? "tmx" : "json";
}

void printCounted(std::ostream& out, const std::string& prefix, const std::vector<std::string>& lines) {
    for (const std::string& line : countedLines(lines)) out << prefix << line << "\n";
}

// "0x" and eight digits with the terminator take 11 of the 16 bytes. Small values are padded: 255
// becomes 0x000000FF.
std::string colorText(uint32_t color) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", color);
    return text;
}

// For the text output: infinities are shown as "nan" too, unlike in floatJson, which leaves their
// wording to floatText.
std::string floatJsonless(float value) { return std::isfinite(value) ? floatText(value) : "nan"; }

// JSON has no number for infinity or NaN and the library would write null, so such a value goes
// out as a string instead.
Json floatJson(float value) {
    if (std::isfinite(value)) return static_cast<double>(value);
    return floatText(value);
}

std::string propertyType(uint32_t type) {
    return type == kPropertyInt ? "integer" : type == kPropertyFloat ? "float" : "text";
}

// Expects the levels in ascending order without gaps, since it shows them as a range: 6, 7 and 8
// give "6 (levels 6 to 8 write the same file)". The first is also the one convert keeps.
std::string levelText(const std::vector<int32_t>& levels) {
    if (levels.empty()) return "unknown (no level writes this file again byte for byte)";
    if (levels.size() == 1) return std::to_string(levels[0]);
    return std::to_string(levels[0]) + " (levels " + std::to_string(levels.front()) + " to " +
           std::to_string(levels.back()) + " write the same file)";
}

// Bits other than the three named ones show only in the number, so a value made of those alone
// still reads "no blocks".
std::string blocksText(uint32_t options) {
    std::string text = std::to_string(options) + " (";
    std::string parts;
    if (options & kWithProperties) parts += "properties";
    if (options & kWithLayers) parts += std::string(parts.empty() ? "" : ", ") + "layers";
    if (options & kWithTilesets) parts += std::string(parts.empty() ? "" : ", ") + "tilesets";
    return text + (parts.empty() ? "no blocks" : parts) + ")";
}

// A Tiled map is described as the Kesp map that convert makes of it: no version, no blocks.
Json infoJson(const std::string& file, MapFormat format, KespMap& map, const LoadResult& result,
              const std::vector<int32_t>& levels) {
    Json info;
    info["file"] = file;
    info["format"] = formatName(format);
    info["bytes"] = result.fileBytes;
    // An empty Json is null: the key is there for a Tiled map too, so readers of the output find
    // the same keys for all formats.
    info["version"] = format == MapFormat::kKesp ? Json(result.version) : Json();
    info["loads"] = result.loaded;
    // The size is reported only where the file itself holds it: in a Kesp version before
    // kVersionMapProperties, and with the properties block present. Otherwise the key is null.
    // infoText tests the same condition in its Kesp branch.
    const bool sized = format == MapFormat::kKesp && result.version < kVersionMapProperties &&
                       (map.blockOptions & kWithProperties);
    info["defaultTileSize"] = sized ? Json{map.defaultTileWidth, map.defaultTileHeight} : Json();
    info["compressionLevels"] = levels;
    info["blockOptions"] = map.blockOptions;
    Json blocks = Json::array();
    for (const BlockSeen& b : result.blocks) blocks.push_back({{"id", blockName(b.id)}, {"offset", b.offset}, {"size", b.size}});
    info["blocks"] = blocks;
    Json tilesets = Json::array();
    // storedPaths runs parallel to the tilesets and is read by the same index. "stored" is the
    // path as the map keeps it, "path" the one in the tileset itself.
    for (uint32_t i = 0; i < arrayCount(*map.tilesets); ++i) {
        const Tileset& t = map.tilesets->first[i];
        // The library throws when it dumps a string that is not UTF-8, so paths, and the property
        // names and texts below, go through utf8FromBytes first.
        tilesets.push_back({{"index", i}, {"stored", utf8FromBytes(map.storedPaths[i].value_or(""))},
                            {"path", utf8FromBytes(t.path)}, {"transparentColor", colorText(t.transparentColor)}});
    }
    info["tilesets"] = tilesets;
    Json layers = Json::array();
    for (uint32_t i = 0; i < arrayCount(*map.layers); ++i) {
        const Layer& l = map.layers->first[i];
        Json subs = Json::array();
        // The slot size is kept as a power of two: a shift of 2 means 4 bytes.
        for (const SubLayer* s = l.subLayers.first; s != l.subLayers.last; ++s)
            subs.push_back({{"cellSize", s->cellSize}, {"slotBytes", 1u << s->slotShift}, {"default", s->defaultValue}});
        // Braces mean two things to the JSON library: a list of pairs that each start with a
        // string becomes an object, while two plain numbers, as in "offset", become an array.
        layers.push_back({{"index", i}, {"width", l.width}, {"height", l.height},
                          {"tileWidth", l.tileWidth}, {"tileHeight", l.tileHeight},
                          {"tileset", l.tilesetIndex}, {"collisionTileset", l.collisionTilesetIndex},
                          {"offset", {l.offsetX, l.offsetY}}, {"scroll", {floatJson(l.scrollX), floatJson(l.scrollY)}},
                          {"wrap", {l.wrapX, l.wrapY}}, {"opacity", floatJson(l.opacity)}, {"visible", l.visible},
                          {"links", {{"tileset", l.tilesetLink}, {"animation", l.animationLink},
                                     {"frameOffset", l.frameOffsetLink}}},
                          {"subLayers", subs}});
    }
    info["layers"] = layers;
    Json properties = Json::array();
    for (const PropertyNode* n = firstProperty(*map.properties); n; n = nextProperty(*map.properties, n)) {
        const MapProperty& v = n->value;
        // The value takes the JSON type of the property: an integer stays a number, a float does
        // if it is finite, and the rest is a string.
        Json value = v.type == kPropertyInt     ? Json(v.intValue)
                   : v.type == kPropertyFloat   ? floatJson(v.floatValue)
                                                : Json(utf8FromBytes(v.textValue));
        properties.push_back({{"name", utf8FromBytes(n->name())}, {"type", propertyType(v.type)}, {"value", value}});
    }
    info["properties"] = properties;
    return info;
}

// The readable counterpart of infoJson, with the range of cell values added. The two are written
// separately, so a new fact must be added to both to appear in both.
void infoText(std::ostream& out, const std::string& file, MapFormat format, KespMap& map, const LoadResult& result,
              const std::vector<int32_t>& levels) {
    out << "file: " << file << " (" << result.fileBytes << " bytes)\n";
    if (format != MapFormat::kKesp) {
        out << "format: " << (format == MapFormat::kTmx ? "TMX" : "Tiled JSON")
            << " map, described as the Kesp map that convert makes of it\n";
        // Without a level in the map the default is shown, because that is what convert would
        // write with.
        out << "compression level: "
            << (levels.empty() ? std::to_string(kDefaultCompressionLevel) + " (the map names none)" : levelText(levels)) << "\n";
    } else {
        out << "version: " << result.version << (result.loaded ? "" : " (the file does not load: see check)") << "\n";
        if (result.version < kVersionMapProperties && (map.blockOptions & kWithProperties))
            out << "default tile size: " << map.defaultTileWidth << " x " << map.defaultTileHeight << "\n";
        else
            out << "default tile size: not in the file (version " << kVersionMapProperties
                << " and later keep it in the object)\n";
        out << "compression level: " << levelText(levels) << "\n";
    }
    out << "block options: " << blocksText(map.blockOptions) << "\n";
    for (const BlockSeen& b : result.blocks)
        out << "  block \"" << blockName(b.id) << "\" at " << b.offset << ", " << b.size << " bytes\n";
    out << "tilesets: " << arrayCount(*map.tilesets) << "\n";
    for (uint32_t i = 0; i < arrayCount(*map.tilesets); ++i) {
        const Tileset& t = map.tilesets->first[i];
        out << "  " << i << ": \"" << utf8FromBytes(map.storedPaths[i].value_or("")) << "\"";
        // The arrow and second path appear only when the tileset's path differs from the stored
        // one.
        if (map.storedPaths[i].value_or("") != t.path) out << " -> \"" << utf8FromBytes(t.path) << "\"";
        out << ", transparent colour " << colorText(t.transparentColor) << "\n";
    }
    out << "layers: " << arrayCount(*map.layers) << "\n";
    for (uint32_t i = 0; i < arrayCount(*map.layers); ++i) {
        const Layer& l = map.layers->first[i];
        // int() is there because a stream prints a one-byte integer as a character, not as a
        // number.
        out << "  " << i << ": " << l.width << " x " << l.height << " tiles of " << l.tileWidth << " x " << l.tileHeight
            << ", tileset " << int(l.tilesetIndex) << ", collision tileset "
            << (l.collisionTilesetIndex == kSameAsTileset ? std::string("same") : std::to_string(l.collisionTilesetIndex))
            << ", offset (" << l.offsetX << ", " << l.offsetY << "), scroll (" << floatJsonless(l.scrollX) << ", "
            << floatJsonless(l.scrollY) << "), wrap (" << int(l.wrapX) << ", " << int(l.wrapY) << "), opacity "
            << floatJsonless(l.opacity) << ", " << (l.visible ? "visible" : "hidden") << "\n";
        out << "     links: tileset " << int(l.tilesetLink) << ", animation " << int(l.animationLink)
            << ", frame offset " << int(l.frameOffsetLink) << " (255: none)\n";
        uint32_t s = 0;
        for (const SubLayer* sub = l.subLayers.first; sub != l.subLayers.last; ++sub, ++s) {
            out << "     sub-layer " << s << ": cell size " << int(sub->cellSize) << " (" << (1u << sub->slotShift)
                << "-byte cells), default " << sub->defaultValue;
            // A range is given only for cells that hold whole numbers and have been allocated;
            // other sub-layers show just their size and default.
            if (wholeNumberCells(*sub) && sub->cells) {
                // The limits start at the opposite extremes, so the first cell replaces both.
                int64_t low = INT64_MAX, high = INT64_MIN;
                // Widened to 64 bits before multiplying: 70000 by 70000 cells is 4,900,000,000,
                // more than 32 bits hold.
                for (uint64_t cell = 0; cell < uint64_t{sub->width} * sub->height; ++cell) {
                    low = std::min(low, cellValue(*sub, cell));
                    high = std::max(high, cellValue(*sub, cell));
                }
                out << ", values " << low << " to " << high;
            }
            out << "\n";
        }
    }
    out << "properties: " << map.properties->count << "\n";
    for (const PropertyNode* n = firstProperty(*map.properties); n; n = nextProperty(*map.properties, n)) {
        const MapProperty& v = n->value;
        out << "  \"" << utf8FromBytes(n->name()) << "\": " << propertyType(v.type) << " ";
        // Text goes through the JSON writer for its quotes and escapes, so a line break inside a
        // value does not break the listing.
        if (v.type == kPropertyInt) out << v.intValue;
        else if (v.type == kPropertyFloat) out << floatJsonless(v.floatValue);
        else out << Json(utf8FromBytes(v.textValue)).dump();
        out << "\n";
    }
}


}  // namespace

// Judges by content alone, so a misnamed input is still read correctly. The Kesp header is tried
// first; after that the first character that is not white space decides.
MapFormat detectFormat(const std::string& file, const std::vector<uint8_t>& bytes) {
    if (readMapFileHeader(bytes.data(), bytes.size()).magic) return MapFormat::kKesp;
    // A UTF-8 byte order mark (EF BB BF) is stepped over, as it would otherwise hide the '<' or
    // '{' behind it.
    size_t i = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\n' || bytes[i] == '\r' || bytes[i] == '\t')) ++i;
    // One character is enough here: whether the rest really is a map is left to the conversion. An
    // empty or blank file matches neither test and ends in the error.
    if (i < bytes.size() && bytes[i] == '<') return MapFormat::kTmx;
    if (i < bytes.size() && bytes[i] == '{') return MapFormat::kJson;
    throw ToolError(file + " is not a Kesp map file, a TMX map or a Tiled JSON map");
}

// For outputs, which may not exist yet and so have only a name to go by. Case does not matter:
// MAP.TMX counts as TMX.
std::optional<MapFormat> formatOfName(const std::string& file) {
    const std::string extension = lower(std::filesystem::path(file).extension().string());
    if (extension == ".kmap") return MapFormat::kKesp;
    if (extension == ".tmx") return MapFormat::kTmx;
    if (extension == ".tmj" || extension == ".json") return MapFormat::kJson;
    return std::nullopt;
}

// Returns 0 even for a Kesp file that does not load; the output says so, and the exit status is
// left to check.
int runInfo(const std::string& file, bool json, const CommonOptions& options, std::ostream& out) {
    const std::vector<uint8_t> bytes = readWholeFile(file);
    const MapFormat format = detectFormat(file, bytes);
    KespMap map;
    LoadResult result;
    std::vector<int32_t> levels;
    if (format == MapFormat::kKesp) {
        result = loadKespFile(file, options.paths, map);
        // Levels are found by writing the map again and comparing it with the file's bytes, which
        // makes sense only for a map that loaded.
        if (result.loaded) {
            progressStep("learning the compression level of " + file);
            levels = levelsReproducing(map, bytes, options.paths, file);
        }
    } else {
        const FromTiled converted = convertTiled(file, bytes, format, options, map, kespNameFor(file));
        // A conversion yields no LoadResult, so the fields the two printers use are filled in by
        // hand. The blocks stay empty, as a Tiled map has none.
        result.opened = result.loaded = true;
        // Capped at the largest 32-bit number, since a plain cast would report a 5 GiB file as 1
        // GiB.
        result.fileBytes = static_cast<uint32_t>(std::min<size_t>(bytes.size(), UINT32_MAX));
        if (converted.level) levels.push_back(*converted.level);
    }
    progressClear();
    if (json) out << infoJson(file, format, map, result, levels).dump(2) << "\n";
    else infoText(out, file, format, map, result, levels);
    return 0;
}

namespace {

// What converting a Tiled map would lose or repack, nothing written: 0 when it converts
// whole, 1 when something is lost or changes shape (told in notes, as convert tells them),
// 2 when it does not convert.
int checkTiled(const std::string& file, const std::vector<uint8_t>& bytes, MapFormat format,
               const CommonOptions& options, std::ostream& out) {
    KespMap map;
    FromTiled converted;
    // Only a ToolError means that the map does not convert; any other exception goes on to the
    // caller.
    try {
        converted = convertTiled(file, bytes, format, options, map, kespNameFor(file));
    } catch (const ToolError& e) {
        progressClear();
        out << file << ": does not convert: " << e.what() << "\n";
        return 2;
    }
    progressClear();
    printCounted(out, file + ": lost: ", converted.losses);
    printCounted(out, file + ": note: ", converted.notes);
    // Notes count as well as losses: a map that is merely repacked is not called whole and gives
    // status 1.
    if (converted.losses.empty() && converted.notes.empty()) {
        out << file << ": converts whole\n";
        return 0;
    }
    out << file << ": converts, with " << converted.losses.size() << " lost and " << converted.notes.size()
        << " noted\n";
    return 1;
}

}  // namespace

int runCheck(const std::string& file, const CommonOptions& options, std::ostream& out) {
    const std::vector<uint8_t> bytes = readWholeFile(file);
    // A file of no format known is checked as a Kesp file, whose reader says what is wrong.
    MapFormat format = MapFormat::kKesp;
    // The exception is dropped on purpose and format keeps the value it was given above.
    try {
        format = detectFormat(file, bytes);
    } catch (const ToolError&) {
    }
    if (format != MapFormat::kKesp) return checkTiled(file, bytes, format, options, out);
    KespMap map;
    const LoadResult result = loadKespFile(file, options.paths, map);
    progressClear();
    for (size_t i = 0; i < result.reports.size(); ++i)
        out << file << ": offset " << result.reports[i].offset << ": " << describe(result.reports[i], result.reportNames[i])
            << "\n";
    // Tested before the reports, so a file that has reports and does not load gives 2 and not 1.
    if (!result.loaded) {
        out << file << ": does not load\n";
        return 2;
    }
    if (!result.reports.empty()) {
        out << file << ": loads, with " << result.reports.size() << " thing" << (result.reports.size() == 1 ? "" : "s")
            << " skipped or mended\n";
        return 1;
    }
    out << file << ": clean\n";
    return 0;
}

int runConvert(const std::string& in, const std::string& out, const ConvertOptions& convert,
               const CommonOptions& options, std::ostream& err) {
    // An explicit target format wins over the output's extension, which is then not looked at.
    const std::optional<MapFormat> to = convert.to ? convert.to : formatOfName(out);
    if (!to) throw ToolError("cannot tell the output's format from " + out + ": name it .kmap, .tmx, .tmj or .json, or use --to");
    KespMap map;
    // The level is asked for here only when the output is a Kesp file. For a Tiled output it is
    // learned further down, at the same time as the conversion.
    const Loaded loaded = loadAny(in, options, map, out, *to == MapFormat::kKesp);
    progressClear();
    for (size_t i = 0; i < loaded.kesp.reports.size(); ++i)
        err << "kesp-map: warning: " << in << ": offset " << loaded.kesp.reports[i].offset << ": "
            << describe(loaded.kesp.reports[i], loaded.kesp.reportNames[i]) << "\n";
    printCounted(err, "kesp-map: note: ", loaded.tiled.notes);
    printCounted(err, "kesp-map: lost: ", loaded.tiled.losses);
    // Comes before the first file is written, images included, so a strict run that fails leaves
    // nothing behind. Only losses count: notes and load warnings do not stop it.
    if (convert.strict && !loaded.tiled.losses.empty()) {
        err << "kesp-map: " << loaded.tiled.losses.size() << " thing" << (loaded.tiled.losses.size() == 1 ? "" : "s")
            << " would be lost; nothing written (--strict)\n";
        return 1;
    }
    // The map names the images made for it: they are in place before it is.
    for (const RepackedImage& made : loaded.tiled.images) {
        progressStep("writing " + made.file);
        savePng(made.file, made.image);
    }
    if (*to == MapFormat::kKesp) {
        progressStep("writing " + out);
        // The level given by the user comes first, then the input's own, then the default: with 9
        // asked for and 6 in the input, 9 is used.
        saveKespFile(out, map, convert.level.value_or(loaded.level.value_or(kDefaultCompressionLevel)), options.paths);
        return 0;
    }
    requireGivenTilesets(map, options);
    // The level may stay empty here, when none was asked for and the input gave none.
    const ToTiledOptions tiledOptions{options.paths, out, convert.level ? convert.level : loaded.level,
                                      options.tilesetImages, {}};
    KespInTiled tiled;
    LayerData data{convert.encoding, {}};
    // Kept as one step so that it can run alone or beside the search for the level. It writes
    // tiled and data and only reads map, so the other task must touch neither of those two.
    const auto convertMap = [&] {
        tiled = kespToTiled(map, tiledOptions);
        data = encodeLayerData(tiled.map, convert.encoding);
    };
    if (loaded.format == MapFormat::kKesp && !convert.level) {
        // The map keeps the level its file was written at. Learning it compresses the map's
        // grids again, beside the conversion and the compression of its layer data, which
        // only read the map too.
        progressStep("learning the compression level of " + in);
        LevelProof proof(map, loaded.bytes, options.paths, in);
        std::vector<int32_t> levels;
        // Both tasks must be finished when this returns, since levels and tiled.map are used right
        // after it.
        besideEachOther([&] { levels = proof.levels(); }, convertMap);
        // Several levels may write the same file, and the first one stands for them. When none
        // does, the converted map is left without this level.
        if (!levels.empty()) keepLevel(tiled.map, levels.front());
    } else {
        progressStep("converting " + in);
        convertMap();
    }
    printCounted(err, "kesp-map: note: ", tiled.notes);
    // The converted map may need an extra image of value tiles; it is written before the map, like
    // the repacked images above.
    if (tiled.valueTiles) {
        progressStep("writing " + tiled.valueTiles->file);
        savePng(tiled.valueTiles->file, tiled.valueTiles->image);
    }
    progressStep("writing " + out);
    // The map is turned into bytes in full before the output is written, in whichever of the two
    // Tiled formats was chosen.
    writeOutputBytes(out, *to == MapFormat::kTmx ? writeTmx(tiled.map, data) : writeTiledJson(tiled.map, data));
    return 0;
}

int runRender(const std::string& in, const std::string& out, const std::vector<uint32_t>& layers, bool subLayers,
              const CommonOptions& options, std::ostream& err) {
    // Checked before the input is read, so a wrong name costs no loading time.
    if (lower(std::filesystem::path(out).extension().string()) != ".png")
        throw ToolError("render writes PNG images: name the output .png, not " + out);
    KespMap map;
    // Nothing but the picture is written, so the input's own name serves as the conversion's
    // output name and the level is not asked for. Not const, because its images are moved out
    // below.
    Loaded loaded = loadAny(in, options, map, in, false);
    progressClear();
    for (size_t i = 0; i < loaded.kesp.reports.size(); ++i)
        err << "kesp-map: warning: " << in << ": offset " << loaded.kesp.reports[i].offset << ": "
            << describe(loaded.kesp.reports[i], loaded.kesp.reportNames[i]) << "\n";
    // The whole list is checked before drawing begins. With 3 layers the numbers 0 to 2 pass.
    for (uint32_t layer : layers)
        if (layer >= arrayCount(*map.layers))
            throw ToolError("there is no layer " + std::to_string(layer) + " (the map has " +
                            std::to_string(arrayCount(*map.layers)) + ")");
    requireGivenTilesets(map, options);
    progressStep("drawing " + out);
    RenderOptions render{layers, options.tilesetImages, {}, subLayers};
    // Images made while converting a Tiled map exist only in memory here, as render does not save
    // them. They are handed to the renderer under their tileset's index, and moved to avoid
    // copying the pixels.
    for (RepackedImage& made : loaded.tiled.images) render.madeImages.emplace(made.tilesetIndex, std::move(made.image));
    savePng(out, renderMap(map, render));
    return 0;
}

}  // namespace kesp::tool
