/*
 * Puts together small map files by hand, so the reader can be tested without the map writer.
 * versionSample sets a header before three blocks, and the block builders add each field from the
 * version that brought it in.
 */
#include "tests/unit/map_file_samples.h"

#include <zlib.h>

namespace kesp::test {

namespace {

// The length goes in after z is shrunk from compressBound's worst case to what compress2 really
// produced, so it counts the stream's bytes alone.
MapBytes payload(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> z(compressBound(raw.size()));
    uLongf length = z.size();
    compress2(z.data(), &length, raw.data(), raw.size(), 6);
    z.resize(length);
    return MapBytes().u32(static_cast<uint32_t>(z.size())).bytes(z);
}

}  // namespace

MapBytes layersBlock(uint32_t version) {
    MapBytes b;
    // The layer count takes one byte in version 256 and two from 257 on.
    if (version == 256) b.u8(1);
    else b.u16(1);
    b.u32(2).u32(1);
    if (version >= 258) b.u16(8).u16(12);
    b.u8(3).u8(4).u32(-5).u32(6).f32(0.5f).f32(1.5f).u8(1).u8(0).u8(1).f32(0.25f);
    if (version >= 260) b.u8(0).u8(1);
    if (version >= 261) b.u8(0);
    b.u8(2).id("MAIN").bytes(payload({1, 2, 3, 4}).data);
    b.id("DATA").u8(2).u32(0x77).bytes(payload({2, 1, 4, 3}).data);
    return b;
}

MapBytes propertiesBlock(uint32_t version) {
    if (version < 259) return MapBytes().u16(20).u16(10);
    return MapBytes().u16(3).shortText("a").u8(0).u32(7).shortText("b").u8(1).f32(0.5f).shortText("c").u8(2).u32(2).text("hi");
}

MapBytes versionSample(uint32_t version) {
    return MapBytes()
        .header(version)
        .block("MAP ", propertiesBlock(version))
        .block("TILE", MapBytes().u8(1).u32(0x00AABBCC).shortText("hero_tiles"))
        .block("LAYR", layersBlock(version));
}

}  // namespace kesp::test
