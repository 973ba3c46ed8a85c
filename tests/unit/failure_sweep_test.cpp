// Every operation that allocates, swept over each of its allocations failing in turn
// (tests/unit/failure_sweep.h). The number of failure points of each is printed.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "mapfile/map_save.h"
#include "tests/host/graphics_substitute.h"
#include "tests/host/png_writer.h"
#include "tests/unit/failure_sweep.h"

namespace kesp::test {
namespace {

using Rig = SweepRig;

// Widens byte by byte, which is right for ASCII text only, such as the paths used here.
std::u16string wide16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

void addLayers(Rig& rig, int count, int32_t width, int32_t height) {
    for (int i = 0; i < count; ++i) rig.host.action(action::kAddLayer, {I(width), I(height)});
}

// The current layer, of the given size, with sub-layers of every kind of cell.
void layerWithSubLayers(Rig& rig, int32_t width, int32_t height) {
    addLayers(rig, 1, width, height);
    for (int32_t size : {1, 2, 4, 0, 6}) rig.host.action(action::kAddSubLayerWithSizeAndDefault, {I(size), I(0x1234567)});
    rig.host.action(action::kSetSubLayerValue, {I(2), I(1), I(1), I(-50)});
    rig.host.action(action::kFillLayer, {I(3), I(1)});
}

// One property of each type. The Properties cases rely on the names: "name" is there to be
// replaced, while "motto" and "gold" are new.
void setProperties(Rig& rig) {
    rig.host.action(action::kSetMapPropertyInt, {T(u"hp"), I(5)});
    rig.host.action(action::kSetMapPropertyText, {T(u"name"), T(u"Hero")});
    rig.host.action(action::kSetMapPropertyFloat, {T(u"speed"), F(2.5f)});
}

// Size and hash stand in for the contents, which keeps a mismatch message short. A missing file
// reads "absent" and so differs from an empty one, which gives "0 bytes" and a hash.
std::string fileState(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "absent";
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>()(bytes));
}

// The bank images and the PNG are made once for all the tests here and serve as fixed input, while
// every run of a sweep builds its own rig.
class FailureSweep : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        kespSubstituteReset();
        const uint32_t pixels[4] = {1, 2, 3, 4};
        // Fills ids 0 to 2 only; CreationWithImageSlots needs id 3 to stay unused.
        for (uint32_t id = 0; id < 3; ++id) kespSubstituteAddBankImage(id, 2, 2, pixels, 0xFF);
        std::filesystem::create_directories(folder());
        writePng(png(), 4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder()); }

    // The process id keeps test programs running at the same time out of each other's files.
    static std::string folder() { return "/tmp/kesp_sweep_" + std::to_string(getpid()); }
    static std::string png() { return folder() + "/tiles.png"; }

    // Zero points means that the operation made no counted allocation, or that the very first run
    // broke an expectation and stopped the sweep.
    void expectSwept(const SweepCase& c) {
        const int points = sweepFailures(c);
        std::printf("failure sweep: %s: %d failure points\n", c.operation, points);
        EXPECT_GT(points, 0) << c.operation << ": the seam never reached it";
    }
};

// The rig arrives with a created object, so set-up destroys it and marks the instance as gone. A
// refused creation must then match that "no instance" start, and describeRig adds a line to the
// state if the record still holds memory.
TEST_F(FailureSweep, CreationWithImageSlots) {
    EditData edit = SimHost::defaultEditData();
    edit.flags = 0x64;  // four slots: three bank images and an id the bank does not hold
    for (int slot = 0; slot < 4; ++slot) writeU16(edit.imageIds[slot], static_cast<uint16_t>(slot));
    expectSwept({"creation with image slots",
                 [](Rig& r) {
                     r.host.destroy();
                     r.instance = false;
                 },
                 [&](Rig& r) { r.instance = r.host.create(edit) == 0; }});
}

TEST_F(FailureSweep, Layers) {
    // The empty braces in fourth place say that a refusal raises no trigger, and the lambda after
    // them gives the partial state. Adding or inserting a 5 by 4 layer may therefore end as a 0 by
    // 0 layer in the same place, but the resizes name no partial state and must be finished or
    // undone.
    const SweepCase cases[] = {
        {"add layer", [](Rig& r) { addLayers(r, 4, 2, 2); },
         [](Rig& r) { r.host.action(action::kAddLayer, {I(5), I(4)}); }, {},
         [](Rig& r) { r.host.action(action::kAddLayer, {I(0), I(0)}); }},
        {"insert layer", [](Rig& r) { addLayers(r, 4, 2, 2); },
         [](Rig& r) { r.host.action(action::kInsertLayer, {I(1), I(5), I(4)}); }, {},
         [](Rig& r) { r.host.action(action::kInsertLayer, {I(1), I(0), I(0)}); }},
        {"resize layer with sub-layers", [](Rig& r) { layerWithSubLayers(r, 3, 2); },
         [](Rig& r) { r.host.action(action::kResizeLayer, {I(5), I(4)}); }},
        {"shrink layer with sub-layers", [](Rig& r) { layerWithSubLayers(r, 5, 4); },
         [](Rig& r) { r.host.action(action::kResizeLayer, {I(2), I(3)}); }},
        {"resize empty layer with sub-layers", [](Rig& r) { layerWithSubLayers(r, 0, 0); },
         [](Rig& r) { r.host.action(action::kResizeLayer, {I(3), I(2)}); }},
    };
    for (const SweepCase& c : cases) expectSwept(c);
}

TEST_F(FailureSweep, SubLayers) {
    const SweepCase cases[] = {
        {"add sub-layer", [](Rig& r) { layerWithSubLayers(r, 5, 4); },
         [](Rig& r) { r.host.action(action::kAddLargeSubLayer); }},
        {"add sub-layer of 8-byte slots", [](Rig& r) { addLayers(r, 1, 5, 4); },
         [](Rig& r) { r.host.action(action::kAddSubLayerWithSizeAndDefault, {I(7), I(-2)}); }},
    };
    for (const SweepCase& c : cases) expectSwept(c);
}

TEST_F(FailureSweep, Properties) {
    // Iterating passes the sweep's check that something changed through its triggers if the map
    // itself stays the same, since an outcome compares both.
    const SweepCase cases[] = {
        {"set a new text property", setProperties,
         [](Rig& r) { r.host.action(action::kSetMapPropertyText, {T(u"motto"), T(u"onward")}); }},
        {"replace a text property", setProperties,
         [](Rig& r) { r.host.action(action::kSetMapPropertyText, {T(u"name"), T(u"Villain")}); }},
        {"set a new integer property", setProperties,
         [](Rig& r) { r.host.action(action::kSetMapPropertyInt, {T(u"gold"), I(-3)}); }},
        {"iterate properties", setProperties,
         [](Rig& r) { r.host.action(action::kIterateMapProperties); }},
    };
    for (const SweepCase& c : cases) expectSwept(c);
}

TEST_F(FailureSweep, Tilesets) {
    const std::u16string file = wide16(png());
    // Each rig has its own Surface object, so the images are added again in the set-up of every
    // run. The missing one sits between two real ones, so a walk over the images meets it midway.
    auto withSurfaceImages = [](Rig& r) {
        r.surfaces.addImage(3, 2, 0x00FF00, 7);
        r.surfaces.addMissingImage();
        r.surfaces.addImage(2, 5, 0, 9);
    };
    const SweepCase cases[] = {
        {"add tileset", [](Rig& r) { for (int i = 0; i < 4; ++i) r.host.action(action::kAddTileset); },
         [](Rig& r) { r.host.action(action::kAddTileset); }},
        {"tileset image from a file", [](Rig& r) { r.host.action(action::kAddTileset); },
         [&](Rig& r) { r.host.action(action::kSetTilesetImageFromFile, {T(file)}); }},
        {"add tilesets from a Surface object",
         [&](Rig& r) {
             withSurfaceImages(r);
             for (int i = 0; i < 4; ++i) r.host.action(action::kAddTileset);
         },
         [](Rig& r) { r.host.action(action::kAddTilesetsFromSurface, {P(r.surfaces.record())}); }},
        {"tileset image from a Surface object",
         [&](Rig& r) {
             withSurfaceImages(r);
             r.host.action(action::kAddTileset);
         },
         [](Rig& r) { r.host.action(action::kSetTilesetImageFromSurface, {P(r.surfaces.record()), I(2)}); }},
    };
    for (const SweepCase& c : cases) expectSwept(c);
}

// A rich map with tileset images from a file, saved where the sweeps load it from.
void fillRichMapWithImages(Rig& r, const std::string& png) {
    r.files.fillRichMap();
    // The rig starts with a custom origin. The loading test sets the same 0 in its own rig, so
    // saving and loading work with one origin.
    r.files.map().tilesetOrigin = 0;
    r.files.addTileset(png, 0x00FF00);
    r.files.addTileset(png, 0x0000FF);
}

TEST_F(FailureSweep, LoadingARichMap) {
    const std::string file = folder() + "/rich.map";
    {
        // The saver lives in its own block, so it is destroyed before the sweep starts and only
        // its file remains. A failed save ends the test here, as there would be no map to load.
        Rig saver;
        fillRichMapWithImages(saver, png());
        ASSERT_EQ(saver.files.save(file.c_str()), std::vector<int32_t>{condition::kFileSaved});
    }
    expectSwept({"load a rich map",
                 [](Rig& r) {
                     // The starting map has a layer, properties and a tileset of its own, so a
                     // load has contents to replace and its result can be told from the start. The
                     // final true marks the case as a load: a run that meets a failure and raises
                     // just "Loading file failed" may leave any map that passes the invariant and
                     // reader checks.
                     r.files.map().tilesetOrigin = 0;
                     layerWithSubLayers(r, 2, 2);
                     setProperties(r);
                     r.host.action(action::kAddTileset);
                 },
                 [&](Rig& r) { r.files.load(file.c_str()); }, {condition::kLoadingFileFailed}, nullptr, true});
}

TEST_F(FailureSweep, SavingARichMap) {
    const std::string target = folder() + "/saved.map";
    // Both the target and the temporary file become part of the outcome. A refused save that
    // damaged the old target or left a new temporary behind would match neither the start nor the
    // finished state. The path is captured by value, so the function holds its own copy.
    auto files = [target](Rig&) {
        return "target " + fileState(target) + ", temporary " + fileState(target + kSavingSuffix) + "\n";
    };
    expectSwept({"save a rich map",
                 [&](Rig& r) {
                     {
                         // A finished save replaces the target, so every run first writes the
                         // small 4 by 3 map again. Without this, later runs would start from the
                         // rich map's file and no longer match the recorded start. It happens in
                         // set-up, before allocations are counted.
                         Rig previous;
                         previous.files.addLayer(4, 3);
                         previous.files.save(target.c_str());
                     }
                     fillRichMapWithImages(r, png());
                 },
                 [&](Rig& r) { r.files.save(target.c_str()); }, {condition::kSavingFileFailed}, nullptr, false,
                 files});
}

}  // namespace
}  // namespace kesp::test
