// No memory outlives an instance: the allocator's count of live bytes is the same before
// creation and after destruction, with every kind of tileset image made in between.
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "frame/declarations/ace_ids.h"
#include "tests/host/fake_surface_object.h"
#include "tests/host/png_writer.h"
#include "tests/host/sim_host.h"

// From AddressSanitizer's allocator interface (this compiler ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();

namespace kesp::test {
namespace {

EditData threeSlots() {
    EditData e = SimHost::defaultEditData();
    e.flags = 0x63;
    for (int slot = 0; slot < 3; ++slot) writeU16(e.imageIds[slot], static_cast<uint16_t>(slot));
    return e;
}

// One instance's life: bank images, a file image, Surface images, deletions, destroy.
void liveOnce(SimHost& host, FakeSurfaceObject& surfaces, const std::u16string& png) {
    ASSERT_EQ(host.create(threeSlots()), 0);
    host.action(action::kSetTilesetImageFromFile, {T(png)});
    host.action(action::kAddTilesetsFromSurface, {P(surfaces.record())});
    for (int i = 0; i < 30; ++i) host.action(action::kAddTileset);
    host.action(action::kSetTilesetImageFromSurface, {P(surfaces.record()), I(0)});
    host.action(action::kDeleteTileset, {I(1)});
    host.action(action::kSwapTilesets, {I(0), I(2)});
    host.destroy();
}

TEST(LifecycleLeaks, DestroyGivesBackEverythingCreationAndEditsTook) {
    kespSubstituteReset();
    const uint32_t pixels[4] = {1, 2, 3, 4};
    for (uint32_t id = 0; id < 3; ++id) kespSubstituteAddBankImage(id, 2, 2, pixels, 0);
    const auto file = std::filesystem::temp_directory_path() / ("kesp_leak_test_" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(writePng(file.string(), 2, 2, {1, 2, 3, 4}));
    const std::string path = file.string();
    const std::u16string png(path.begin(), path.end());

    SimHost host;
    FakeSurfaceObject surfaces(host);
    surfaces.addImage(3, 3, 0);
    surfaces.addImage(5, 2, 0);
    const int32_t surfacesBefore = kespSubstituteLiveSurfaces();
    liveOnce(host, surfaces, png);  // the simulated host keeps its own buffers from here on

    const size_t bytesBefore = __sanitizer_get_current_allocated_bytes();
    liveOnce(host, surfaces, png);
    EXPECT_EQ(__sanitizer_get_current_allocated_bytes(), bytesBefore);
    EXPECT_EQ(kespSubstituteLiveSurfaces(), surfacesBefore);
    EXPECT_EQ(kespSubstituteLiveInputFiles(), 0);
    EXPECT_EQ(kespSubstituteOpenLocks(), 0);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace kesp::test
