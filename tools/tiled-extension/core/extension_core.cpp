// What the Tiled extension asks of the conversions, as C functions its script calls. Files go
// both ways through the in-memory file system: what a conversion reads is brought into it on
// demand (tiled_files.cpp); what it writes stays there, under the name it is meant to have,
// until the script copies it out through Tiled's file API. Each call returns 0 when done and
// 1 when refused; its text (kesp_message) is what the script shows or reads.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "check_report.h"
#include "host_paths.h"
#include "image_file.h"
#include "kesp_map.h"
#include "map_conversion.h"
#include "mapfile/kesp_ostream.h"
#include "output_file.h"
#include "tiled_files.h"
#include "tool_error.h"

namespace {

using namespace kesp;
using namespace kesp::tool;

std::string message;

void noSteps(const std::string&) {}

int refuse(const std::string& text) {
    message = text;
    return 1;
}

// Tiled reads the value tileset's picture from a file beside the map's JSON, of the moment
// like the JSON, under this suffix; the tileset then names the picture it is meant to have,
// beside the Kesp file, which opening does not write.
constexpr const char* kValuePictureSuffix = ".values.png";

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* kesp_message() { return message.c_str(); }

// Where Tiled runs on Windows, file names follow Windows' rules (host_paths.cpp).
EMSCRIPTEN_KEEPALIVE void kesp_use_windows_paths(int windows) { useWindowsPaths(windows != 0); }

// Writes the Tiled map of the Kesp file `kmapFile` as Tiled's JSON to `jsonFile`, whose
// folder the tileset images' paths are written from. Where sub-layers are painted, the
// message is "values: FILE", the value tileset's picture, which the JSON names beside it,
// "source: FILE", the picture the tileset is to name, beside the Kesp file, and "tileset:
// NAME", the value tileset's name. Refuses a file that does not load or
// that the reader found damaged, with the first thing found.
EMSCRIPTEN_KEEPALIVE int kesp_open(const char* kmapFile, const char* jsonFile) {
    try {
        const PathSettings paths;
        const std::vector<uint8_t> bytes = readWholeFile(kmapFile);
        KespMap map;
        const KespFileRead read = readKespForConversion(kmapFile, bytes, paths, map, true, noSteps);
        for (size_t i = 0; i < read.load.reports.size(); ++i)
            if (isDamage(read.load.reports[i]))
                return refuse(std::string(kmapFile) + " does not open as a Kesp map: offset " +
                              std::to_string(read.load.reports[i].offset) + ": " +
                              describe(read.load.reports[i], read.load.reportNames[i]));
        KespInTiled tiled = kespToTiled(map, ToTiledOptions{paths, jsonFile, read.level, {}, kmapFile});
        message.clear();
        if (tiled.valueTiles) {
            const std::string picture = std::string(jsonFile) + kValuePictureSuffix;
            tiled.map.tilesets.back().image = picture.substr(picture.rfind('/') + 1);  // the value tileset comes last
            savePng(picture, tiled.valueTiles->image);
            message = "values: " + picture + "\nsource: " + tiled.valueTiles->file + "\ntileset: " + names::kValueTilesetName;
        }
        // Tiled reads the layer data at once and compresses it anew whenever it writes the map.
        writeOutputBytes(jsonFile, writeTiledJson(tiled.map, encodeLayerData(tiled.map, DataEncoding::kZlib, kFastestDataLevel)));
        return 0;
    } catch (const std::exception& e) {
        return refuse(e.what());
    }
}

// Converts the Tiled map that Tiled wrote as JSON to `jsonFile` into the Kesp file `kmapFile`,
// with the tileset images it repacks beside it. The message's lines: each "note: " and
// "lost: " line to tell, then "image: " and the name of each image written, which go in
// place before the map does. A save refused leaves none of them in memory, where they would
// stand for the files on disk in a later call.
EMSCRIPTEN_KEEPALIVE int kesp_save(const char* jsonFile, const char* kmapFile) {
    std::vector<std::string> written;
    try {
        const PathSettings paths;
        const std::vector<uint8_t> bytes = readWholeFile(jsonFile);
        KespMap map;
        const FromTiled converted =
            convertTiledMap(jsonFile, std::string(bytes.begin(), bytes.end()), false, paths, map, kmapFile, noSteps);
        std::string lines;
        for (const std::string& line : countedLines(converted.notes)) lines += "note: " + line + "\n";
        for (const std::string& line : countedLines(converted.losses)) lines += "lost: " + line + "\n";
        for (const RepackedImage& made : converted.images) {
            savePng(made.file, made.image);
            written.push_back(made.file);
            lines += "image: " + made.file + "\n";
        }
        saveKespFile(kmapFile, map, converted.level.value_or(kDefaultCompressionLevel), paths);
        message = lines;
        return 0;
    } catch (const std::exception& e) {
        for (const std::string& file : written) std::remove(file.c_str());
        return refuse(e.what());
    }
}

}  // extern "C"
