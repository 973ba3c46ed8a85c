// A new map object's record, the redraw flag, and the run-time exports around it.
#include <cstring>
#include <iterator>

#include "frame/host_services.h"
#include "tests/host/graphics_substitute.h"
#include "tests/host/sim_host.h"

namespace kesp::test {
namespace {

// Pins the layout and starting values of a map object's record, then checks the exports called
// around it. Creation, frames and destruction go through SimHost, while exports without a wrapper
// there go through callExport. Fields are read partly by name and partly as raw bytes at fixed
// offsets, so moving a field can fail a test even when its name and value stay the same.
TEST(MapRecord, SizeIsTheRecordSize) {
    EXPECT_EQ(callExport("GetRunObjectDataSize", nullptr, nullptr), 992u);
}

TEST(MapRecord, NewInstanceDefaults) {
    SimHost host;
    EditData edit = SimHost::defaultEditData();
    // 300 does not fit in one byte, so both bytes of the stored width have to be carried over.
    writeU16(edit.defaultTileWidth, 300);
    edit.defaultTileHeight = 200;
    edit.tilesetOrigin = 3;
    // The top three bits give the block options, 0xE0 >> 5 = 7, and the low five are zero, which
    // asks for no tilesets.
    edit.flags = 0xE0;
    ASSERT_EQ(host.create(edit), 0);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(host.map());
    const MapObject& m = host.record();
    EXPECT_EQ(m.redraw, 0);
    EXPECT_EQ(m.compressionLevel, 6);
    EXPECT_EQ(m.defaultTileWidth, 300);
    EXPECT_EQ(m.defaultTileHeight, 200);
    EXPECT_EQ(m.tilesetOrigin, 3u);
    EXPECT_EQ(m.blockOptions, 7u);
    EXPECT_EQ(m.cursor.x, 0);
    EXPECT_EQ(m.cursor.y, 0);
    EXPECT_EQ(m.cursor.width, 1);
    EXPECT_EQ(m.cursor.height, 1);
    // The OR is 0 only if all six bytes are. The two bytes after them, 990 and 991, end the record
    // and are fillers.
    EXPECT_EQ(bytes[984] | bytes[985] | bytes[986] | bytes[987] | bytes[988] | bytes[989], 0);
    EXPECT_EQ(m.currentLayer, nullptr);
    // The layer list itself must exist even with no layers in it; the ASSERT protects the
    // dereference that follows.
    ASSERT_NE(m.layers, nullptr);
    EXPECT_EQ(m.layers->first, nullptr);
    EXPECT_EQ(m.iteratedPropertyName, nullptr);
    EXPECT_EQ(m.userPath[0], '\0');
    EXPECT_STREQ(m.appPath, host.appFolder.c_str());
    EXPECT_EQ(m.exprFetch->owner, host.map());
}

TEST(MapRecord, ReservedBytesAndFillersAreNeverWritten) {
    SimHost host;
    ASSERT_EQ(host.create(), 0);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(host.map());
    // The host's fresh memory held 0xCD everywhere: these bytes must still hold it.
    for (int at = 380; at < 404; ++at) EXPECT_EQ(bytes[at], 0xCD) << at;
    for (int at : {429, 434, 435, 441, 442, 443, 990, 991}) EXPECT_EQ(bytes[at], 0xCD) << at;
    for (int at = 12; at < 124; ++at) ASSERT_EQ(bytes[at], 0xCD) << at;
}

TEST(MapRecord, RedrawFlagLastsUntilTheNextFrame) {
    SimHost host;
    ASSERT_EQ(host.create(), 0);
    host.record().redraw = 1;  // two changes in one frame leave it simply at 1
    host.record().redraw = 1;
    EXPECT_EQ(host.handle(), 0);
    EXPECT_EQ(host.record().redraw, 0);
    // A second frame without any change must leave the flag at 0.
    EXPECT_EQ(host.handle(), 0);
    EXPECT_EQ(host.record().redraw, 0);
}

TEST(MapRecord, CreationWithoutAWindowSurfaceFailsAndDestroyIsSafe) {
    SimHost host;
    kespSubstituteSetWindowSurface(0);
    const int32_t result = host.create();
    kespSubstituteSetWindowSurface(1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(host.record().layers, nullptr);
    EXPECT_EQ(host.record().tilesets, nullptr);
    EXPECT_EQ(host.record().mapProperties, nullptr);
    // These two are expected even after a failed creation, so they have to be set before creation
    // gives up.
    EXPECT_NE(host.record().exprFetch, nullptr);
    EXPECT_NE(host.record().getLayer, nullptr);
    host.destroy();  // must not follow the pointers creation did not set
}

TEST(MapRecord, OtherRunTimeExportsDoNothing) {
    SimHost host;
    ASSERT_EQ(host.create(), 0);
    MapObject* map = host.map();
    EXPECT_EQ(callExport("DisplayRunObject", map), 0u);
    EXPECT_EQ(callExport("PauseRunObject", map), 0u);
    EXPECT_EQ(callExport("ContinueRunObject", map), 0u);
    // Nothing is compared for these six calls; they only have to resolve and return when given
    // null arguments.
    callExport("StartApp", nullptr, nullptr);
    callExport("EndApp", nullptr, nullptr);
    callExport("StartFrame", nullptr, 0, 0);
    callExport("EndFrame", nullptr, 0, 0);
    callExport("GetDebugItem", nullptr, nullptr, 0);
    callExport("EditDebugItem", nullptr, 0);
    const auto* tree = reinterpret_cast<const uint16_t*>(callExport("GetDebugTree", map));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree[0], 0xFFFF);
}

TEST(MapRecord, EveryExpectedExportResolvesByName) {
    // The same list the Windows build checks in Kesp.dll's export table, compiled in.
    const char* const expected[] = {
#include "expected_exports.inc"
    };
    for (const char* name : expected) EXPECT_NE(exportedFunction(name), nullptr) << name;
    // Without a lower bound, a list that had lost its entries would let the loop above pass while
    // checking little.
    EXPECT_GE(std::size(expected), 22u);
}

}  // namespace
}  // namespace kesp::test
