// kesp-map: reads, checks, converts and draws Kesp map files.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <charconv>
#include <chrono>

#include <filesystem>
#include <iostream>

#include "commands.h"
#include "progress.h"
#include "mapfile/kesp_ostream.h"
#include "tool_error.h"

namespace {

using namespace kesp::tool;

// An empty path stays empty, which keeps an option that was not given apart from the current
// folder. Normalising works on the text alone: from /work, "a/../b.kmap" becomes "/work/b.kmap",
// with no link followed and no need for the file to exist.
std::string absolute(const std::string& path) {
    return path.empty() ? path : std::filesystem::absolute(path).lexically_normal().string();
}

// "N=FILE" options giving tileset positions their images.
std::map<uint32_t, std::string> tilesetImages(const std::vector<std::string>& given) {
    std::map<uint32_t, std::string> images;
    for (const std::string& item : given) {
        // The first equals sign divides the item, so the file name may contain more of them.
        const size_t equals = item.find('=');
        uint32_t index = 0;
        // Without an equals sign the range is empty, which keeps npos out of the pointer
        // arithmetic; the test below then refuses the item.
        const auto [end, error] = std::from_chars(item.data(), item.data() + (equals == std::string::npos ? 0 : equals), index);
        if (equals == std::string::npos || error != std::errc() || end != item.data() + equals || index > 255)
            throw ToolError("--tileset takes N=FILE with N from 0 to 255, not \"" + item + "\"");
        // A position given twice keeps the later file.
        images[index] = absolute(item.substr(equals + 1));
    }
    return images;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"kesp-map: reads, checks, converts and draws Kesp map files"};
    // Exactly one subcommand must be given, so the chain of tests after parsing finds a single one
    // set.
    app.require_subcommand(1);
    app.set_version_flag("--version", "kesp-map " KESP_VERSION);
    CLI::App* help = app.add_subcommand("help", "Show this help");
    // The options below are bound to these variables by reference and filled in by parse, so they
    // must live until then.
    CommonOptions common;
    std::vector<std::string> images;
    app.add_option("--origin", common.paths.origin,
                   "How tileset paths are stored: 0 absolute, 1 application folder, 2 map file folder (default), "
                   "3 user path, 4 custom (never looked up)")
        ->check(CLI::Range(0, 4));
    app.add_option("--app-path", common.paths.appPath, "The application folder, for origin 1");
    app.add_option("--user-path", common.paths.userPath, "The user path, for origin 3");
    app.add_option("--tileset", images, "N=FILE: the image of tileset N, over the file's (repeatable)");

    // Shared by the subcommands, which is possible because only one of them runs. For info and
    // check the output stays empty.
    std::string input, output;
    bool json = false;
    CLI::App* info = app.add_subcommand("info", "Describe a map file (a Tiled map as the Kesp map it converts to)");
    info->add_option("FILE", input, "A Kesp map file, TMX map or Tiled JSON map")->required();
    info->add_flag("--json", json, "As JSON");

    CLI::App* check = app.add_subcommand("check", "Report what the reader skips or mends, or what converting a Tiled map "
                                                  "loses or repacks (exit 0 clean, 1 damaged or lossy, 2 does not load)");
    check->add_option("FILE", input, "A Kesp map file, TMX map or Tiled JSON map")->required();

    ConvertOptions convert;
    // Kept as text for the parser to check against the allowed names, and turned into enum values
    // after parsing. An empty format means that --to was not given.
    std::string to, encoding = "zlib";
    CLI::App* conv = app.add_subcommand("convert", "Convert between Kesp map files, TMX and Tiled JSON");
    conv->add_option("IN", input, "A Kesp map file, TMX map or Tiled JSON map")->required();
    conv->add_option("OUT", output, "The output: .kmap, .tmx, .tmj or .json")->required();
    conv->add_option("--to", to, "The output's format, whatever its name")->check(CLI::IsMember({"kesp", "tmx", "json"}));
    conv->add_option("--encoding", encoding, "Tile layer data in TMX and JSON output (default zlib: base64 of zlib, as Tiled writes large maps)")
        ->check(CLI::IsMember({"csv", "xml", "base64", "zlib", "gzip"}));
    // The level is an optional and stays unset without this option, so that a level of 0 can be
    // told from no choice at all.
    conv->add_option("--level", convert.level, "Compression level of a Kesp output (0 to 10; default: the input's, else 6)")
        ->check(CLI::Range(0, kesp::kMaxCompressionLevel));
    conv->add_flag("--strict", convert.strict,
                   "Fail, writing nothing, when anything a game reads would be lost (layer names, the editor's, are told "
                   "and allowed)");

    std::vector<uint32_t> layers;
    CLI::App* render = app.add_subcommand("render", "Draw a map to a PNG image");
    render->add_option("FILE", input, "A Kesp map file, TMX map or Tiled JSON map")->required();
    render->add_option("OUT", output, "The PNG to write")->required();
    render->add_option("--layer", layers, "Draw only this layer (repeatable; hidden layers too)");
    bool subLayers = false;
    render->add_flag("--sub-layers", subLayers, "Draw the sub-layers over their layers as Tiled shows them");

    try {
        // Throws for --help and --version too, not only for mistakes; the handler tells them apart
        // by the exit status.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A word where a command belongs is no command this program has.
        if (app.get_subcommands().empty() && !app.remaining().empty()) {
            // Replaces the parser's own message, which would only say that a subcommand is
            // missing. It applies when no subcommand was recognised and words were left over, as
            // with "kesp-map draw a.kmap".
            std::cerr << "kesp-map: unknown command \"" << app.remaining().front()
                      << "\"; the commands are info, check, convert, render and help (kesp-map --help)\n";
            return kExitFailure;
        }
        // Prints the help, version or error text. The library has a different code for each kind
        // of error; all those other than 0 become the one failure status.
        return app.exit(e) == 0 ? 0 : kExitFailure;
    }
    // Answered before the progress display starts and before any path is looked at, so other
    // options cannot make it fail.
    if (*help) {
        std::cout << app.get_formatter()->make_help(&app, "kesp-map", CLI::AppFormatMode::Normal);
        return 0;
    }
    try {
        // Cleared before any error below is printed: it ends with this block.
        const ProgressDisplay progress(std::cerr, isatty(STDERR_FILENO) != 0, std::chrono::seconds(1));
        // Done inside the try block because a malformed item throws ToolError, which is reported
        // below like any other failure.
        common.tilesetImages = tilesetImages(images);
        common.paths.appPath = absolute(common.paths.appPath);
        common.paths.userPath = absolute(common.paths.userPath);
        // Both names are made absolute before they are compared, so "./a.kmap" and "a.kmap" count
        // as the same file.
        input = absolute(input);
        output = absolute(output);
        // Tested before any command runs, so the input is still untouched when this throws. The
        // empty output of info and check is let through.
        if (!output.empty() && output == input) throw ToolError("the output would replace the input");
        // A subcommand converts to true when it was the one parsed.
        if (*info) return runInfo(input, json, common, std::cout);
        if (*check) return runCheck(input, common, std::cout);
        if (*render) return runRender(input, output, layers, subLayers, common, std::cerr);
        // Without --to the format stays unset instead of falling back to a fixed one.
        convert.to = to == "kesp" ? std::optional(MapFormat::kKesp) : to == "tmx" ? std::optional(MapFormat::kTmx)
                   : to == "json" ? std::optional(MapFormat::kJson) : std::nullopt;
        // The parser has already refused unknown names, so the last branch is reached only for
        // "zlib", given or by default.
        convert.encoding = encoding == "xml" ? DataEncoding::kXml : encoding == "base64" ? DataEncoding::kBase64
                         : encoding == "csv" ? DataEncoding::kCsv : encoding == "gzip" ? DataEncoding::kGzip
                                              : DataEncoding::kZlib;
        // Needs no test of its own: help, info, check and render have all returned by now.
        return runConvert(input, output, convert, common, std::cerr);
    } catch (const ToolError& e) {
        std::cerr << "kesp-map: " << e.what() << "\n";
        return kExitFailure;
    } catch (const std::bad_alloc&) {
        // This handler must stand before the one for std::exception, its base class, which would
        // otherwise catch it first and print the library's wording.
        std::cerr << "kesp-map: out of memory\n";
        return kExitFailure;
    } catch (const std::exception& e) {
        // Whatever else a library throws still ends in one line and the failure status.
        std::cerr << "kesp-map: " << e.what() << "\n";
        return kExitFailure;
    }
}
