// Map and tileset paths as Windows gives them: drive letters, backslashes, mixed separators
// and names outside ASCII, through the system's own file and path functions.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mapfile/map_file_format.h"
#include "tests/boundary/model_fixture.h"
#include "tests/windows/windows_files.h"
#include "tests/host/png_writer.h"

namespace kesp::test {
namespace {

constexpr int kImageSide = 4;

// The 8-bit text a UTF-16 path becomes, for names within U+00FF.
std::string latin1(const std::wstring& s) { return std::string(s.begin(), s.end()); }

// A scratch tree in the Windows temporary folder: game\tiles\grass.png, other\, and a
// folder named outside ASCII. Paths are absolute, with a drive letter and backslashes.
class WindowsPaths : public ::testing::Test {
protected:
    void SetUp() override {
        root = scratchFolder(L"kesp_paths_");
        ASSERT_FALSE(root.empty());
        ASSERT_EQ(root[1], L':') << "a drive-letter path";
        for (const wchar_t* leaf : {L"game", L"game\\tiles", L"other", L"caf\u00e9"})
            ASSERT_TRUE(CreateDirectoryW((root + leaf).c_str(), nullptr)) << latin1(leaf);
        image = root + L"game\\tiles\\grass.png";
        writeImage(image);
    }
    void TearDown() override { std::filesystem::remove_all(std::filesystem::path(root)); }

    // The test's writers take 8-bit names: write under a plain name, then let Windows
    // rename the file to the wide one.
    void writeImage(const std::wstring& name) {
        const std::wstring plain = root + L"plain.png";
        ASSERT_TRUE(writePng(latin1(plain), kImageSide, 2, std::vector<uint32_t>(kImageSide * 2, 0x336699)));
        ASSERT_TRUE(MoveFileW(plain.c_str(), name.c_str()));
    }

    std::wstring root;
    std::wstring image;
};

TEST_F(WindowsPaths, TilesetImagesOpenThroughEveryPathForm) {
    writeImage(root + L"caf\u00e9\\tuiles.png");
    writeImage(root + L"caf\u00e9\\\u30bf\u30a4\u30eb.png");  // above U+00FF
    const std::wstring forward = std::filesystem::path(image).generic_wstring();
    const struct {
        std::wstring path;
        const char* form;
    } cases[] = {
        {image, "drive letter and backslashes"},
        {forward, "forward slashes"},
        {root + L"game/tiles\\grass.png", "mixed separators"},
        {root + L"game\\..\\game\\.\\tiles\\grass.png", "dot segments"},
        {root + L"caf\u00e9\\tuiles.png", "Latin-1 name"},
        {root + L"caf\u00e9\\\u30bf\u30a4\u30eb.png", "name above U+00FF"},
    };
    for (const auto& c : cases) {
        SimHost host;
        ASSERT_EQ(host.create(), 0);
        host.action(action::kAddTileset);
        host.action(action::kSetTilesetImageFromFile, {T(utf16(c.path))});
        EXPECT_EQ(host.expression(expression::kTilesetWidth, {I(0)}).raw, kImageSide) << c.form;
    }
    SimHost host;
    ASSERT_EQ(host.create(), 0);
    host.action(action::kAddTileset);
    host.action(action::kSetTilesetImageFromFile, {T(utf16(root + L"caf\u00e9\\tuiles.png"))});
    EXPECT_EQ(host.expression(expression::kTilesetAbsPath, {I(0)}).asText(), latin1(root + L"caf\u00e9\\tuiles.png"));
}

TEST_F(WindowsPaths, MapSavedAndLoadedThroughWindowsNames) {
    const struct {
        std::wstring saveAs;
        std::wstring loadFrom;
        const char* form;
    } cases[] = {
        {root + L"game\\a.map", root + L"game\\a.map", "backslashes"},
        {root + L"game/b.map", root + L"game\\b.map", "forward slashes"},
        {root + L"other\\..\\game/c.map", root + L"game\\c.map", "mixed, with dot segments"},
        {root + L"caf\u00e9\\d.map", root + L"caf\u00e9\\d.map", "Latin-1 folder"},
    };
    for (const auto& c : cases) {
        SimHost saver;
        ASSERT_EQ(saver.create(), 0);
        saver.action(action::kAddLayer, {I(3), I(2)});
        saver.action(action::kSetLayerTile, {I(2), I(1), I(5), I(6)});
        saver.action(action::kSaveMap, {T(utf16(c.saveAs))});
        EXPECT_EQ(saver.raised, std::vector<int32_t>{condition::kFileSaved}) << c.form;
        EXPECT_TRUE(exists(c.loadFrom)) << c.form;

        SimHost loader;
        ASSERT_EQ(loader.create(), 0);
        loader.action(action::kLoadMap, {T(utf16(c.loadFrom))});
        EXPECT_EQ(loader.raised, std::vector<int32_t>{condition::kFileLoaded}) << c.form;
        EXPECT_EQ(loader.expression(expression::kLayerWidth, {I(0)}).raw, 3) << c.form;
        EXPECT_EQ(loader.expression(expression::kLayerTileId, {I(0), I(2), I(1)}).raw, 5 + 256 * 6) << c.form;
    }
}

// Saves one tileset whose image comes from `tileset` with the given origin, and returns
// the saved file's bytes.
class TilesetOrigins : public WindowsPaths {
protected:
    std::string save(int32_t origin, const std::wstring& mapFile, const std::wstring& tileset) {
        SimHost saver;
        saver.appFolder = latin1(root + L"game\\");
        EXPECT_EQ(saver.create(), 0);
        saver.action(action::kSetBlockOptions, {I(kWithTilesets)});
        saver.action(action::kSetTilesetOrigin, {I(origin)});
        saver.action(action::kSetTilesetUserPath, {T(utf16(root + L"game"))});
        saver.action(action::kAddTileset);
        saver.action(exists(tileset) ? action::kSetTilesetImageFromFile : action::kAssignTilesetPath, {T(utf16(tileset))});
        saver.action(action::kSaveMap, {T(utf16(mapFile))});
        EXPECT_EQ(saver.raised, std::vector<int32_t>{condition::kFileSaved});
        return fileBytes(mapFile);
    }
    // Loads the map file with the given origin: the tileset's path and image width.
    std::pair<std::string, int32_t> load(int32_t origin, const std::wstring& mapFile) {
        SimHost loader;
        loader.appFolder = latin1(root + L"game\\");
        EXPECT_EQ(loader.create(), 0);
        loader.action(action::kSetBlockOptions, {I(kWithTilesets)});
        loader.action(action::kSetTilesetOrigin, {I(origin)});
        loader.action(action::kSetTilesetUserPath, {T(utf16(root + L"game"))});
        loader.action(action::kLoadMap, {T(utf16(mapFile))});
        EXPECT_EQ(loader.raised, std::vector<int32_t>{condition::kFileLoaded});
        const Tileset* tilesets = loader.record().tilesets->first;
        EXPECT_NE(tilesets, nullptr);
        if (!tilesets) return {};
        return {tilesets[0].path, loader.expression(expression::kTilesetWidth, {I(0)}).raw};
    }
};

TEST_F(TilesetOrigins, RelativeOriginsStoreTheWindowsRelativeFormAndReadBackAbsolute) {
    const std::wstring map = root + L"game\\a.map";
    for (int32_t origin : {1, 2, 3}) {
        const std::string bytes = save(origin, map, image);
        EXPECT_NE(bytes.find(".\\tiles\\grass.png"), std::string::npos) << origin << bytes;
        EXPECT_EQ(bytes.find(latin1(image)), std::string::npos) << origin << ": stored relative";
        EXPECT_EQ(load(origin, map), std::make_pair(latin1(image), kImageSide)) << origin;
    }
}

TEST_F(TilesetOrigins, MapFileFolderOriginResolvesAgainstTheFolderLoadedFrom) {
    save(2, root + L"game\\a.map", image);
    ASSERT_TRUE(MoveFileW((root + L"game\\a.map").c_str(), (root + L"other\\a.map").c_str()));
    EXPECT_EQ(load(2, root + L"other\\a.map"), std::make_pair(latin1(root + L"other\\tiles\\grass.png"), 0));
    // Back beside the tiles, under a name with forward slashes only, the image is found again.
    ASSERT_TRUE(MoveFileW((root + L"other\\a.map").c_str(), (root + L"game\\a.map").c_str()));
    EXPECT_EQ(load(2, std::filesystem::path(root + L"game\\a.map").generic_wstring()).second, kImageSide);
}

TEST_F(TilesetOrigins, PathsThatCannotBeMadeRelativeAreStoredUnchanged) {
    const std::wstring map = root + L"game\\a.map";
    const std::wstring otherDrive = root[0] == L'Q' ? L"R:\\elsewhere\\tiles.png" : L"Q:\\elsewhere\\tiles.png";
    for (int32_t origin : {0, 1, 2, 3, 4, 7}) {
        const std::string bytes = save(origin, map, otherDrive);
        EXPECT_NE(bytes.find(latin1(otherDrive)), std::string::npos) << origin;
        EXPECT_EQ(load(origin, map), std::make_pair(latin1(otherDrive), 0)) << origin;
    }
    // Absolute and custom origins keep even a path on the same drive as it is.
    for (int32_t origin : {0, 4}) {
        EXPECT_NE(save(origin, map, image).find(latin1(image)), std::string::npos) << origin;
        EXPECT_EQ(load(origin, map), std::make_pair(latin1(image), origin == 4 ? 0 : kImageSide)) << origin;
    }
}

}  // namespace
}  // namespace kesp::test
