// kesp-map's failures: one line, a non-zero status, no output file, the input untouched.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "output_file.h"
#include "progress.h"
#include "tests/tools/tool_fixture.h"

namespace kesp::test {
namespace {

struct Files {
    ScratchFolder folder;
    std::string map = folder / "map.kmap";
    Files() {
        tool::KespMap m;
        addTileset(m, folder / "broken.png");
        Layer& layer = addLayer(m, 2, 1);
        fillTiles(layer, [](uint32_t, uint32_t) { return Tile{0, 0}; });
        tool::saveKespFile(map, m, 6, tool::PathSettings{});
        writeText(folder / "broken.png", "\x89PNG but not really");
        writeText(folder / "old.tmx", "what was there before");
    }
    // Everything in the folder, to see that nothing was added or changed.
    std::map<std::string, std::string> contents() const {
        std::map<std::string, std::string> all;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            all[entry.path().filename()] = readText(entry.path());
        return all;
    }
};

TEST(CommandLine, FailuresGiveOneLineAndLeaveFilesAsTheyWere) {
    Files files;
    const std::string k = kespMap() + " ";
    struct Case {
        std::string command;
        std::string message;
    };
    const std::string f = files.folder.path() + "/";
    const Case cases[] = {
        {"info " + quote(f + "missing.kmap"), "cannot open"},
        {"check " + quote(f + "missing.kmap"), "cannot open"},
        {"info " + quote(f + "broken.png"), "is not a Kesp map file"},
        {"convert " + quote(f + "broken.png") + " " + quote(f + "old.tmx"), "is not a Kesp map file, a TMX map or a Tiled JSON map"},
        {"convert " + quote(files.map) + " " + quote(f + "nowhere/out.tmx"), "cannot write"},
        {"convert " + quote(files.map) + " " + quote(f + "out.txt"), "cannot tell the output's format"},
        {"convert " + quote(files.map) + " " + quote(files.map), "the output would replace the input"},
        {"render " + quote(files.map) + " " + quote(f + "out.png"), "cannot read image"},
        {"--tileset 0=" + quote(f + "none.png") + " render " + quote(files.map) + " " + quote(f + "out.png"), "cannot open image"},
        {"render --layer 4 " + quote(files.map) + " " + quote(f + "out.png"), "there is no layer 4"},
        {"--tileset x=y info " + quote(files.map), "--tileset takes N=FILE"},
        {"render " + quote(files.map) + " " + quote(f + "out.jpg"), "render writes PNG images: name the output .png"},
        {"--tileset 5=" + quote(f + "none.png") + " render " + quote(files.map) + " " + quote(f + "out.png"),
         "--tileset 5=" + f + "none.png: there is no tileset 5 (the map has"},
        {"info " + quote(files.folder.path()), "it is a folder"},
        {"check " + quote(files.folder.path()), "it is a folder"},
        {"render " + quote(files.folder.path()) + " " + quote(f + "out.png"), "it is a folder"},
        {"convert " + quote(files.folder.path()) + " " + quote(f + "out.tmx"), "it is a folder"},
    };
    const auto before = files.contents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const Outcome r = run(k + c.command);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(files.contents(), before);
    }
}

// What a user types before knowing the commands gets an answer: the version, the help, or
// the list of commands for a word that is none of them.
TEST(CommandLine, VersionHelpAndUnknownCommandsAnswer) {
    struct Case {
        std::string arguments;
        int status;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {"--version", 0, "kesp-map 1.", ""},
        {"help", 0, "Usage: kesp-map [OPTIONS] SUBCOMMAND", ""},
        {"frobnicate x", 2, "", "kesp-map: unknown command \"frobnicate\"; the commands are info, check, convert, render"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome r = run(kespMap() + " " + c.arguments);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        if (c.status != 0) {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
}

TEST(CommandLine, OutputsReplaceAnOldFileWhole) {
    Files files;
    const std::string k = kespMap() + " ";
    ASSERT_EQ(run(k + "convert " + quote(files.map) + " " + quote(files.folder / "old.tmx")).status, 0);
    EXPECT_EQ(readText(files.folder / "old.tmx").rfind("<?xml", 0), 0u);
    // Tile data goes as base64 of zlib unless the command says otherwise.
    EXPECT_NE(readText(files.folder / "old.tmx").find("<data encoding=\"base64\" compression=\"zlib\">"), std::string::npos);
    // --to overrides the name; the output is readable by everyone, as other files.
    ASSERT_EQ(run(k + "convert --to json " + quote(files.map) + " " + quote(files.folder / "out.txt")).status, 0);
    EXPECT_EQ(readText(files.folder / "out.txt")[0], '{');
    const auto permissions = std::filesystem::status(files.folder / "out.txt").permissions();
    EXPECT_NE(permissions & std::filesystem::perms::others_read, std::filesystem::perms::none);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.folder.path()), {}), 4);
}

// A run that a signal ends while it writes an output leaves the old file as it was and no
// temporary file beside it.
TEST(CommandLine, ASignalWhileWritingLeavesNoTemporaryFile) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        Files files;
        const auto before = files.contents();
        EXPECT_EXIT(tool::writeOutput(files.folder / "old.tmx",
                                      [signal](const std::string& temporary) {
                                          std::ofstream(temporary) << "half of a map";
                                          std::raise(signal);
                                          return true;
                                      }),
                    testing::KilledBySignal(signal), "");
        EXPECT_EQ(files.contents(), before);
    }
}

// Progress shows only where enabled (a terminal) and once the delay has passed; it names the
// step, clears its line for other output and when the run ends.
TEST(Progress, DrawsTheStepOnlyWhenShownAndClearsItsLine) {
    struct Case {
        const char* what;
        bool enabled;
        std::chrono::milliseconds delay;
        std::string expected;
    };
    const std::string clear = "\r\033[K";
    const Case cases[] = {
        {"not a terminal", false, std::chrono::milliseconds(0), ""},
        {"before the delay", true, std::chrono::hours(1), ""},
        {"after the delay", true, std::chrono::milliseconds(0),
         clear + "kesp-map: reading a" + clear + clear + "kesp-map: writing b" + clear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream out;
        {
            tool::ProgressDisplay display(out, c.enabled, c.delay);
            tool::progressStep("reading a");
            tool::progressClear();
            tool::progressStep("writing b");
        }
        // Each line ends with the time so far; the redrawing thread may have drawn a step
        // again meanwhile. Without the times, once each is what is compared.
        std::string text = std::regex_replace(out.str(), std::regex(" \\([0-9]+\\.[0-9] s\\)"), "");
        for (const std::string step : {"kesp-map: reading a", "kesp-map: writing b"})
            for (size_t at = text.find(clear + step + clear + step); at != std::string::npos;
                 at = text.find(clear + step + clear + step))
                text.erase(at, clear.size() + step.size());
        EXPECT_EQ(text, c.expected);
        tool::progressStep("after the display");  // no display: nothing happens
    }
}

}  // namespace
}  // namespace kesp::test
