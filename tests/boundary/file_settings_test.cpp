// The settings that shape map files, as the actions set them.
#include <string>

#include "tests/host/sim_host.h"

namespace kesp::test {
namespace {

// These are the action numbers as the host passes them; they must match the order of the
// declarations.
constexpr int kSetCompressionLevel = 26;
constexpr int kSetBlockOptions = 40;
constexpr int kSetTilesetOrigin = 50;
constexpr int kSetTilesetUserPath = 51;

// Clamping has to come before the value is narrowed to eight bits. 0x100 shows it: narrowed first
// it would become 0, but the stored level is 10.
TEST(FileSettings, CompressionLevelIsClampedAsASignedNumber) {
    SimHost host;
    host.create();
    EXPECT_EQ(host.record().compressionLevel, 6);
    const std::pair<int32_t, int8_t> cases[] = {{-5, 0}, {0, 0}, {7, 7}, {10, 10}, {11, 10}, {INT32_MIN, 0},
                                                {INT32_MAX, 10}, {0x100, 10}};
    for (auto [given, stored] : cases) {
        host.action(kSetCompressionLevel, {I(given)});
        EXPECT_EQ(host.record().compressionLevel, stored) << given;
    }
    EXPECT_EQ(host.record().redraw, 0);
}

// Negative and large values pass through with all 32 bits, so -1 is stored as 0xFFFFFFFF. Neither
// setting asks for a redraw.
TEST(FileSettings, BlockOptionsAndOriginAreStoredUnchecked) {
    SimHost host;
    host.create();
    for (int32_t value : {6, 0, -1, 7, 0x12345}) {
        host.action(kSetBlockOptions, {I(value)});
        host.action(kSetTilesetOrigin, {I(value)});
        EXPECT_EQ(host.record().blockOptions, static_cast<uint32_t>(value));
        EXPECT_EQ(host.record().tilesetOrigin, static_cast<uint32_t>(value));
    }
    EXPECT_EQ(host.record().redraw, 0);
}

TEST(FileSettings, UserPathTakesTheConvertedText) {
    SimHost host;
    host.create();
    // One object takes all the paths in turn, so each case also shows that the longer or shorter
    // text before it is fully replaced, down to the empty one.
    struct Case { std::u16string given; std::string stored; };
    const Case cases[] = {
        {u"D:\\tiles\\", "D:\\tiles\\"},
        {u"caf\u00e9", "caf\xe9"},
        {u"ab\u0100cd", "ab"},  // stops at the first character above U+00FF
        {std::u16string(300, u'x'), std::string(255, 'x')},
        {u"", ""},
    };
    for (const Case& c : cases) {
        host.action(kSetTilesetUserPath, {T(c.given)});
        EXPECT_EQ(std::string(host.record().userPath), c.stored);
        // The field has 256 bytes: of 300 characters 255 are kept, and the last byte stays a
        // terminator.
        EXPECT_EQ(host.record().userPath[255], '\0');
    }
}

}  // namespace
}  // namespace kesp::test
