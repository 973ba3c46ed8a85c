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

// The value tileset's picture goes to Tiled as pixels, not as a file: beside the map's JSON,
// under this suffix, in the order of Tiled's Image.Format_ARGB32 (a 32-bit 0xAARRGGBB to a
// pixel, its low byte first).
constexpr const char* kValuePixelsSuffix = ".values";

std::string argb32Pixels(const Image& picture) {
    std::string bytes(picture.rgba.size(), '\0');
    for (size_t at = 0; at < bytes.size(); at += 4) {
        bytes[at] = static_cast<char>(picture.rgba[at + 2]);
        bytes[at + 1] = static_cast<char>(picture.rgba[at + 1]);
        bytes[at + 2] = static_cast<char>(picture.rgba[at]);
        bytes[at + 3] = static_cast<char>(picture.rgba[at + 3]);
    }
    return bytes;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* kesp_message() { return message.c_str(); }

// Where Tiled runs on Windows, file names follow Windows' rules (host_paths.cpp).
EMSCRIPTEN_KEEPALIVE void kesp_use_windows_paths(int windows) { useWindowsPaths(windows != 0); }

// Writes the Tiled map of the Kesp file `kmapFile` as Tiled's JSON to `jsonFile`, whose
// folder the tileset images' paths are written from. Where sub-layers are painted, the
// message is "values: WIDTH HEIGHT FILE", FILE holding the value tileset's pixels (the
// tileset names a picture beside the Kesp file, which is not written), then "tileset: NAME",
// the value tileset's name. Refuses a file that does not load or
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
        const KespInTiled tiled = kespToTiled(map, ToTiledOptions{paths, jsonFile, read.level, {}, kmapFile});
        // Tiled reads the layer data at once and compresses it anew whenever it writes the map.
        writeOutputBytes(jsonFile, writeTiledJson(tiled.map, DataEncoding::kZlib, kFastestDataLevel));
        message.clear();
        if (tiled.valueTiles) {
            const Image& picture = tiled.valueTiles->image;
            const std::string pixels = std::string(jsonFile) + kValuePixelsSuffix;
            writeOutputBytes(pixels, argb32Pixels(picture));
            message = "values: " + std::to_string(picture.width) + " " + std::to_string(picture.height) + " " + pixels +
                      "\ntileset: " + names::kValueTilesetName;
        }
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
