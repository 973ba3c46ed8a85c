// Tileset paths through a save and a load, for each origin, with image files on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "images/tileset_images.h"
#include "tests/host/png_writer.h"
#include "tests/unit/map_file_fixture.h"

namespace kesp::test {
namespace {

// A scratch folder tree: <root>/game/tiles/grass.png, and <root>/game, <root>/other for maps.
class MapFileTilesetPaths : public ::testing::Test {
protected:
    void SetUp() override {
        root = "/tmp/kesp_paths_" + std::to_string(getpid());
        // Parents come before children, since mkdir makes one level at a time; the empty leaf is
        // the root itself.
        for (const char* leaf : {"", "/game", "/game/tiles", "/other"}) mkdir((root + leaf).c_str(), 0700);
        image = root + "/game/tiles/grass.png";
        ASSERT_TRUE(writePng(image, 4, 2, std::vector<uint32_t>(8, 0x00336699)));
    }
    void TearDown() override {
        for (const std::string& f : {image, root + "/game/a.map", root + "/other/a.map"}) std::remove(f.c_str());
        // The reverse order of SetUp: rmdir removes only empty folders, so the files go first and
        // the root last.
        for (const char* leaf : {"/game/tiles", "/game", "/other", ""}) rmdir((root + leaf).c_str());
    }
    // Saves one tileset with the given origin to <root>/game/a.map and loads that file
    // (copied to <root>/other/a.map when `elsewhere`) into a fresh map.
    const Tileset& roundTrip(uint32_t origin, const std::string& path, bool elsewhere = false) {
        // The reference returned points into the fixture's loader, so it holds until the next load
        // into that map; a second call in one test loads over the first result.
        MapFileHost saver;
        saver.map().tilesetOrigin = origin;
        std::strcpy(saver.map().appPath, (root + "/game/").c_str());
        saver.addTileset(path, 0x0000FF00);
        const std::string saved = root + "/game/a.map";
        EXPECT_EQ(saver.save(saved.c_str()), std::vector<int32_t>{condition::kFileSaved});
        std::string loadFrom = saved;
        if (elsewhere) {
            loadFrom = root + "/other/a.map";
            // The file is moved, so afterwards it exists only in the other folder.
            std::rename(saved.c_str(), loadFrom.c_str());
        }
        // Saver and loader share the origin and the application folder, so only the folder of the
        // map file can make the path come back different.
        loader.map().tilesetOrigin = origin;
        std::strcpy(loader.map().appPath, (root + "/game/").c_str());
        EXPECT_EQ(loader.load(loadFrom.c_str()), std::vector<int32_t>{condition::kFileLoaded});
        EXPECT_EQ(loader.map().currentTileset, nullptr);
        EXPECT_EQ(arrayCount(*loader.map().tilesets), 1u);
        return loader.map().tilesets->first[0];
    }

    std::string root;
    std::string image;
    MapFileHost loader;
};

// The image is filled with 0x00336699 and the tileset saved with 0x0000FF00, so a colour taken
// from the image on loading would show up here.
TEST_F(MapFileTilesetPaths, AbsoluteOriginLoadsTheImageAndKeepsTheStoredColour) {
    const Tileset& t = roundTrip(0, image);
    EXPECT_EQ(std::string(t.path), image);
    EXPECT_EQ(tilesetImageSize(t).width, 4);
    EXPECT_EQ(t.transparentColor, 0x0000FF00u);
}

TEST_F(MapFileTilesetPaths, ApplicationFolderOriginStoresRelativeAndReadsBackAbsolute) {
    const Tileset& t = roundTrip(1, image);
    EXPECT_EQ(std::string(t.path), image);
    EXPECT_EQ(tilesetImageSize(t).height, 2);
}

// Saved from <root>/game, the image lies at tiles/grass.png; put after <root>/other, that gives a
// path in a folder SetUp never makes, hence the width of 0.
TEST_F(MapFileTilesetPaths, MapFileFolderOriginResolvesAgainstTheFolderLoadedFrom) {
    const Tileset& t = roundTrip(2, root + "/game/tiles/grass.png", true);
    EXPECT_EQ(std::string(t.path), root + "/other/tiles/grass.png");  // relative to the new folder
    EXPECT_EQ(tilesetImageSize(t).width, 0);  // no file there
}

// The first path names an image that does exist, so its width of 0 shows that the load did not
// open it; the second is a bare name.
TEST_F(MapFileTilesetPaths, CustomOriginNeverLooksForFiles) {
    for (const std::string& path : {image, std::string("hero_tiles")}) {
        const Tileset& t = roundTrip(4, path);
        EXPECT_EQ(std::string(t.path), path);
        EXPECT_EQ(tilesetImageSize(t).width, 0);
    }
}

TEST_F(MapFileTilesetPaths, EmptyPathWithAbsoluteOriginLoadsNoImage) {
    const Tileset& t = roundTrip(0, "");
    EXPECT_EQ(std::string(t.path), "");
    EXPECT_EQ(tilesetImageSize(t).width, 0);
}

}  // namespace
}  // namespace kesp::test
