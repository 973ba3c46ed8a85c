// Tileset images from image files and from Surface objects.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/declarations/ace_ids.h"
#include "model/plain_object.h"
#include "tests/host/bmp_writer.h"
#include "tests/host/fake_surface_object.h"
#include "tests/host/png_writer.h"
#include "tests/host/sim_host.h"

namespace kesp::test {
namespace {


// Drives a simulated host through the actions that give a tileset its image, from a PNG or BMP
// file or from one image of a Surface object, then checks the tileset record, the expressions and
// the redraw flag. The fixture adds one tileset, which thereby becomes the current one that the
// image actions work on, and makes a folder for the files a test writes. Where earlier actions may
// have raised the redraw flag, host.handle() is called first, since it clears the flag.
std::u16string widened(const std::string& s) { return std::u16string(s.begin(), s.end()); }

class TilesetImages : public ::testing::Test {
protected:
    // The added tileset must exist before any test body runs, because tileset() reads position 0
    // without a check. A failed create ends SetUp here, and the test body is then not run.
    void SetUp() override {
        kespSubstituteReset();
        ASSERT_EQ(host.create(), 0);
        host.action(action::kAddTileset);
        // The process id keeps two runs at the same time from sharing a folder and deleting each
        // other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("kesp_images_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Looks the record up anew on each call, as the list may move when it grows. It is always
    // position 0, whether or not that tileset is current.
    Tileset& tileset() { return host.record().tilesets->first[0]; }
    std::string file(const char* name) { return (folder / name).string(); }

    SimHost host;
    std::filesystem::path folder;
};

TEST_F(TilesetImages, PngFileBecomesTheImageKeepingTheTilesetColour) {
    // Row by row from the top: pixel (x, y) is element y * 3 + x, so (1, 1) is element 4,
    // 0xFFFFFF. Red and blue values that mirror each other would show swapped channels, and no two
    // pixels are alike, so swapped rows would show too.
    const std::vector<uint32_t> pixels = {0x0000FF, 0x00FF00, 0xFF0000,
                                          0x123456, 0xFFFFFF, 0x000000};
    const std::string png = file("tiles.png");
    ASSERT_TRUE(writePng(png, 3, 2, pixels));
    // Set while there is no image yet, and different from the default 0xFF00FF, so the checks
    // below show that loading keeps the colour and hands it to the new image.
    host.action(action::kSetTilesetTransparentColor, {I(0x00FF00)});
    host.handle();
    const int32_t inputFilesBefore = kespSubstituteLiveInputFiles();

    host.action(action::kSetTilesetImageFromFile, {T(widened(png))});

    EXPECT_EQ(host.expression(expression::kTilesetWidth, {I(0)}).raw, 3);
    EXPECT_EQ(host.expression(expression::kTilesetHeight, {I(0)}).raw, 2);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(pixelOf(tileset().image, x, y), pixels[y * 3 + x]) << x << "," << y;
    EXPECT_EQ(tileset().transparentColor, 0x00FF00u);
    EXPECT_EQ(kespSurfaceTransparentColor(tileset().image), 0x00FF00u);
    EXPECT_EQ(std::string(tileset().path), png);
    const ExpressionResult absPath = host.expression(expression::kTilesetAbsPath, {I(0)});
    EXPECT_EQ(absPath.asText(), png);
    // The expression returns the address of the path field itself, not of a copy. The cast to
    // int32_t needs pointers of 32 bits.
    EXPECT_EQ(absPath.raw, reinterpret_cast<int32_t>(tileset().path)) << "the record's own text";
    EXPECT_EQ(host.record().redraw, 1);
    EXPECT_EQ(kespSubstituteLiveInputFiles(), inputFilesBefore);
    // The file was closed: it can be removed and re-created.
    EXPECT_TRUE(std::filesystem::remove(png));
}

// A map whose tileset image is named outside ASCII gets the image back when it loads: the
// reader's check that the file exists and the opening of it name the same file. Bytes 0x80
// to 0x9F are where a code page and the byte-for-byte rule disagree.
TEST_F(TilesetImages, MapLoadsATilesetImageNamedOutsideAscii) {
    // U+008C is byte 0x8C under the byte-for-byte rule, while code page 1252 reads that byte as
    // U+0152, so mixing the two rules would look for another file.
    const std::filesystem::path image = folder / std::filesystem::path(u"tuiles \u00e9\u008c.png");
    ASSERT_TRUE(writePng(file("plain.png"), 2, 1, {1, 2}));
    std::filesystem::rename(folder / "plain.png", image);
    const std::u16string map = (folder / "map.bin").u16string();
    SimHost loader;
    for (SimHost* h : {&host, &loader}) {
        // SetUp already created host and gave it a tileset. Creating it again starts with an empty
        // list, so the tileset added below is at position 0.
        ASSERT_EQ(h->create(), 0);
        h->action(action::kSetBlockOptions, {I(7)});
        h->action(action::kSetTilesetOrigin, {I(0)});
    }
    host.action(action::kAddTileset);
    host.action(action::kAssignTilesetPath, {T(image.u16string())});
    host.action(action::kSaveMap, {T(map)});
    ASSERT_EQ(host.raised, std::vector<int32_t>{condition::kFileSaved});

    loader.action(action::kLoadMap, {T(map)});
    ASSERT_EQ(loader.raised, std::vector<int32_t>{condition::kFileLoaded});
    // A tileset without an image reports width 0, so 2 proves that the picture itself was loaded
    // and not just the path.
    EXPECT_EQ(loader.expression(expression::kTilesetWidth, {I(0)}).raw, 2);
}

TEST_F(TilesetImages, BmpFileBecomesTheImageToo) {
    const std::vector<uint32_t> pixels = {0x0000FF, 0x00FF00, 0xFF0000, 0x010203, 0x405060, 0x708090};
    const std::string bmp = file("tiles.bmp");
    ASSERT_TRUE(writeBmp(bmp, 3, 2, pixels));
    host.action(action::kSetTilesetImageFromFile, {T(widened(bmp))});
    // Asserted rather than expected: without an image the width is 0, and the test stops before
    // pixelOf is given a null image.
    ASSERT_EQ(host.expression(expression::kTilesetWidth, {I(0)}).raw, 3);
    ASSERT_EQ(host.expression(expression::kTilesetHeight, {I(0)}).raw, 2);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(pixelOf(tileset().image, x, y), pixels[y * 3 + x]) << x << "," << y;
    // No colour was set in this test, so the default stays; the file does not bring one.
    EXPECT_EQ(tileset().transparentColor, 0xFF00FFu);
}

TEST_F(TilesetImages, FileThatIsNotAnImageOrIsMissingChangesNothing) {
    FakeSurfaceObject surfaces(host);
    surfaces.addImage(5, 4, 0x0000FF, 0xABCDEF);
    host.action(action::kSetTilesetImageFromSurface, {P(surfaces.record()), I(0)});
    // Assigned after the image, because taking an image from a Surface object empties the path.
    host.action(action::kAssignTilesetPath, {T(u"kept")});
    // The same pointer alone would not prove that nothing changed, as an image can be replaced
    // inside its Surface. The loop therefore also checks the last pixel, (4, 3) of 5 by 4, and the
    // width.
    Surface* image = tileset().image;
    const std::string text = file("notes.png");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // action opens the file.
    std::ofstream(text) << "not an image";
    const int32_t inputFilesBefore = kespSubstituteLiveInputFiles();

    for (const std::string& path : {text, file("missing.png")}) {
        host.handle();
        host.action(action::kSetTilesetImageFromFile, {T(widened(path))});
        EXPECT_EQ(tileset().image, image) << path;
        EXPECT_EQ(pixelOf(image, 4, 3), 0xABCDEFu) << path;
        EXPECT_EQ(host.expression(expression::kTilesetWidth, {I(0)}).raw, 5) << path;
        EXPECT_STREQ(tileset().path, "kept") << path;
        EXPECT_EQ(host.record().redraw, 0) << path;
    }
    EXPECT_EQ(kespSubstituteLiveInputFiles(), inputFilesBefore);
}

TEST_F(TilesetImages, SurfaceImageReplacesPathAndColourInTheSameSurfaceObject) {
    FakeSurfaceObject surfaces(host);
    surfaces.addImage(2, 3, 0x0000FF, 0x010203);
    surfaces.addImage(6, 1, 0x00FFFF, 0x040506);
    host.action(action::kSetTilesetImageFromSurface, {P(surfaces.record()), I(0)});
    Surface* image = tileset().image;
    host.action(action::kAssignTilesetPath, {T(u"old.png")});
    // Ownership passes to the tileset with the assignment below; the action must destroy this
    // Surface, and the test does not free it.
    auto* derived = newPlain<Surface>();
    kespSurfaceConstruct(derived);
    tileset().derivedImage = derived;  // as a viewport may leave one
    host.handle();
    // Counts the derived image too. The new picture goes into the existing Surface, so the count
    // drops by exactly one.
    const int32_t surfacesBefore = kespSubstituteLiveSurfaces();

    host.action(action::kSetTilesetImageFromSurface, {P(surfaces.record()), I(1)});

    EXPECT_EQ(tileset().image, image);
    EXPECT_EQ(tileset().derivedImage, nullptr);
    EXPECT_EQ(kespSubstituteLiveSurfaces(), surfacesBefore - 1);
    EXPECT_STREQ(tileset().path, "");
    EXPECT_EQ(tileset().transparentColor, 0x00FFFFu);
    EXPECT_EQ(kespSurfaceTransparentColor(image), 0x00FFFFu);
    EXPECT_EQ(host.expression(expression::kTilesetWidth, {I(0)}).raw, 6);
    EXPECT_EQ(host.expression(expression::kTilesetHeight, {I(0)}).raw, 1);
    EXPECT_EQ(pixelOf(image, 5, 0), 0x040506u);
    EXPECT_EQ(host.record().redraw, 1);
    // The source is only read.
    EXPECT_EQ(kespSurfaceWidth(surfaces.image(1)), 6);
    EXPECT_EQ(pixelOf(surfaces.image(1), 0, 0), 0x040506u);
}

TEST_F(TilesetImages, FileImageAlsoDiscardsTheDerivedImage) {
    const std::string png = file("one.png");
    ASSERT_TRUE(writePng(png, 1, 1, {0x0A0B0C}));
    auto* derived = newPlain<Surface>();
    kespSurfaceConstruct(derived);
    tileset().derivedImage = derived;
    host.action(action::kSetTilesetImageFromFile, {T(widened(png))});
    EXPECT_EQ(tileset().derivedImage, nullptr);
    EXPECT_EQ(pixelOf(tileset().image, 0, 0), 0x0A0B0Cu);
}

TEST_F(TilesetImages, SurfaceImagesThatCannotBeTakenChangeNothing) {
    struct Case {
        const char* what;
        int32_t index;
        uint32_t identifier;
    };
    // The list holds three entries, 0 to 2, so 7 lies past it. The foreign identifier is paired
    // with index 0, a good image, so that only the identifier can be the reason for refusal. That
    // case must stay last, because the check after the loop sees only the requests of the last
    // pass.
    const std::vector<Case> cases = {
        {"missing image", 1, FakeSurfaceObject::kIdentifier},
        {"image without picture", 2, FakeSurfaceObject::kIdentifier},
        {"index past the list", 7, FakeSurfaceObject::kIdentifier},
        {"not a Surface object", 0, 0x53555247},
    };
    FakeSurfaceObject surfaces(host);
    surfaces.addImage(2, 2, 0x0000FF);
    surfaces.addMissingImage();
    surfaces.addEmptyImage();
    host.action(action::kAssignTilesetPath, {T(u"kept")});
    for (const Case& c : cases) {
        surfaces.identifier() = c.identifier;
        surfaces.imageRequests = 0;
        host.handle();
        host.action(action::kSetTilesetImageFromSurface, {P(surfaces.record()), I(c.index)});
        EXPECT_EQ(tileset().image, nullptr) << c.what;
        EXPECT_STREQ(tileset().path, "kept") << c.what;
        EXPECT_EQ(tileset().transparentColor, 0xFF00FFu) << c.what;
        EXPECT_EQ(host.record().redraw, 0) << c.what;
    }
    EXPECT_EQ(surfaces.imageRequests, 0) << "a foreign record is not read past its identifier";
}

TEST_F(TilesetImages, NothingHappensWithoutACurrentTileset) {
    FakeSurfaceObject surfaces(host);
    surfaces.addImage(2, 2, 0x0000FF);
    const std::string png = file("two.png");
    ASSERT_TRUE(writePng(png, 2, 2, {1, 2, 3, 4}));
    // The tileset stays in the list but is no longer current. Both image sources are good, so the
    // missing selection alone must stop the actions, and position 0 must not serve as a fallback.
    host.action(action::kSetCurrentTileset, {I(-1)});
    host.action(action::kSetTilesetImageFromSurface, {P(surfaces.record()), I(0)});
    host.action(action::kSetTilesetImageFromFile, {T(widened(png))});
    EXPECT_EQ(tileset().image, nullptr);
    EXPECT_EQ(host.record().redraw, 0);
    EXPECT_EQ(surfaces.imageRequests, 0);
}

}  // namespace
}  // namespace kesp::test
