/*
 * Pins down the bytes that KespOStream writes and what KespIStream makes of them, down to files
 * that end too early. Writer tests compare a scratch file or a memory stream with literal bytes or
 * with zlib's own output, and one runs the writer as a checker against given bytes. The file
 * writers stand in an inner scope, because gathered values must reach the file before its bytes
 * are read back. Reader tests start from literal bytes or from payloads made by compressedFile, so
 * a change to the payload format has to be made on both sides.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "mapfile/kesp_istream.h"
#include "mapfile/kesp_ostream.h"
#include "tests/unit/scratch_file.h"

namespace kesp {
namespace {

using test::ScratchFile;
using Bytes = std::vector<uint8_t>;

// Stored low byte first, so 0x54, 0x45, 0x53, 0x54 appear in the file as the letters in reading
// order.
constexpr uint32_t kTestId = 0x54534554;  // "TEST"

// Repeatable data that compresses well: runs of seven equal bytes, with an outlier at each
// multiple of 97. Index 97 gives 13 % 5 + 97 = 100. The cast wraps larger sums to one byte.
Bytes sampleData(uint32_t size) {
    Bytes data(size);
    for (uint32_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>((i / 7) % 5 + (i % 97 == 0 ? i : 0));
    return data;
}

TEST(KespOStream, ValuesAndTextsAreRawLittleEndianBytes) {
    ScratchFile file;
    {
        KespOStream out(file.name(), 6);
        ASSERT_TRUE(out.good());
        out.writeValue(uint16_t{0x0105});
        out.writeValue(int32_t{-2});
        out.writeValue(1.0f);
        out.writeShortText("hp", 2);
        out.writeLongText("abc", 3);
    }
    // 0x0105 becomes 05 01, -2 becomes FE FF FF FF, and 1.0f is 0x3F800000. A short text has a
    // one-byte length before it, a long text a four-byte one, and neither has a zero byte after
    // it.
    EXPECT_EQ(file.bytes(), (Bytes{0x05, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F,
                                   0x02, 'h', 'p', 0x03, 0x00, 0x00, 0x00, 'a', 'b', 'c'}));
}

TEST(KespOStream, BlockSizeCountsThePayloadAfterTheSizeField) {
    struct Case { uint32_t payload; Bytes expected; };
    // The size leaves out the id and the size field itself: a payload of 3 is stored as 3,
    // although the block takes 11 bytes. The 0xAA behind the block is not counted either.
    const Case cases[] = {
        {0, {'T', 'E', 'S', 'T', 0, 0, 0, 0, 0xAA}},
        {1, {'T', 'E', 'S', 'T', 1, 0, 0, 0, 0x11, 0xAA}},
        {3, {'T', 'E', 'S', 'T', 3, 0, 0, 0, 0x11, 0x11, 0x11, 0xAA}},
    };
    for (const Case& c : cases) {
        ScratchFile file;
        {
            KespOStream out(file.name(), 6);
            out.beginBlock(kTestId);
            for (uint32_t i = 0; i < c.payload; ++i) out.writeValue(uint8_t{0x11});
            out.endBlock();
            out.writeValue(uint8_t{0xAA});  // writing continues after the block
        }
        EXPECT_EQ(file.bytes(), c.expected) << c.payload;
    }
}

// Blocks and values around and beyond the stream's write buffer, which gathers small
// values: the size field is patched in the buffer or in the file, wherever it stands; a
// stream into memory gives the same bytes.
TEST(KespOStream, BlockSizesAreRightWhereverTheBlockEnds) {
    // Twelve bytes precede the payload: the first value, the id and the size. So 8180 ends exactly
    // at byte 8192, the next sizes end shortly after it, and the last two run far beyond.
    for (uint32_t payload : {8180u, 8183u, 8184u, 8185u, 8192u, 20000u, 70000u}) {
        for (bool inPieces : {true, false}) {
            const Bytes data = sampleData(payload);
            const auto write = [&](KespOStream& out) {
                out.writeValue(uint32_t{0xAABBCCDD});
                out.beginBlock(kTestId);
                // Single bytes are gathered while one large call may take another path; the
                // resulting bytes must not depend on which is used.
                if (inPieces) for (uint8_t b : data) out.writeValue(b);
                else out.writeBytes(data.data(), payload);
                out.endBlock();
                out.writeValue(uint8_t{0xEE});
                EXPECT_TRUE(out.finish());
            };
            ScratchFile file;
            {
                KespOStream out(file.name(), 6);
                write(out);
            }
            KespOStream memory(6);
            write(memory);
            Bytes expected = {0xDD, 0xCC, 0xBB, 0xAA, 'T', 'E', 'S', 'T'};
            // The size is built by hand, low byte first, so the test does not rely on the writer:
            // 20000 is 0x4E20 and gives 20 4E 00 00.
            for (int shift = 0; shift < 32; shift += 8) expected.push_back(static_cast<uint8_t>(payload >> shift));
            expected.insert(expected.end(), data.begin(), data.end());
            expected.push_back(0xEE);
            EXPECT_EQ(file.bytes(), expected) << payload << " " << inPieces;
            EXPECT_EQ(Bytes(memory.memoryBytes(), memory.memoryBytes() + memory.memorySize()), expected)
                << "in memory " << payload << " " << inPieces;
        }
    }
}

TEST(KespOStream, EmptyPayloadIsFourZeroBytes) {
    ScratchFile file;
    const uint8_t data[1] = {7};
    {
        KespOStream out(file.name(), 6);
        // A null pointer counts as empty even with a size of 10. Both calls write just a zero size
        // field and no zlib stream, hence eight bytes.
        out.writeCompressed(nullptr, 10);
        out.writeCompressed(data, 0);
    }
    EXPECT_EQ(file.bytes(), Bytes(8, 0));
}

TEST(KespOStream, PayloadIsAZlibStreamAtEveryLevel) {
    const Bytes data = sampleData(5000);
    // zlib's own levels end at 9; 10 is accepted by the stream in addition.
    for (int32_t level : {0, 1, 6, 9, 10}) {
        ScratchFile file;
        {
            KespOStream out(file.name(), level);
            out.writeCompressed(data.data(), static_cast<uint32_t>(data.size()));
        }
        const Bytes bytes = file.bytes();
        ASSERT_GE(bytes.size(), 4u);
        uint32_t size;
        std::memcpy(&size, bytes.data(), 4);
        // The size field counts the zlib stream only, not its own four bytes.
        ASSERT_EQ(size, bytes.size() - 4) << level;
        // Level 0 stores the data as it is, and zlib's header and checksum make the result longer
        // than the input.
        if (level == 0) EXPECT_GT(size, data.size());
        else EXPECT_LT(size, data.size() / 4);
        Bytes inflated(data.size());
        // zlib reads the room in the destination from this variable and writes the actual length
        // back into it.
        uLongf length = inflated.size();
        ASSERT_EQ(uncompress(inflated.data(), &length, bytes.data() + 4, size), Z_OK) << level;
        EXPECT_EQ(inflated, data);
    }
}

TEST(KespOStream, LevelTenIsZlibsStrongest) {
    const Bytes data = sampleData(20000);
    ScratchFile file;
    {
        KespOStream out(file.name(), 10);
        out.writeCompressed(data.data(), static_cast<uint32_t>(data.size()));
    }
    // compressBound gives the worst-case size, so the buffer is longer than the result and is
    // trimmed to length in the comparison.
    Bytes expected(compressBound(data.size()));
    uLongf length = expected.size();
    ASSERT_EQ(compress2(expected.data(), &length, data.data(), data.size(), 9), Z_OK);
    const Bytes bytes = file.bytes();
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.end()), Bytes(expected.begin(), expected.begin() + length));
}

TEST(KespOStream, ZlibHeaderIsTheOneZlibWritesAtEveryLevel) {
    const Bytes data = sampleData(100);
    // Runs from -1, zlib's default, to 9. The second header byte carries a hint of the level, so
    // one level would not prove the others.
    for (int level = Z_DEFAULT_COMPRESSION; level <= Z_BEST_COMPRESSION; ++level) {
        Bytes made(compressBound(data.size()));
        uLongf length = made.size();
        ASSERT_EQ(compress2(made.data(), &length, data.data(), data.size(), level), Z_OK);
        const std::array<uint8_t, 2> header = zlibHeader(level);
        EXPECT_EQ(Bytes(header.begin(), header.end()), Bytes(made.begin(), made.begin() + 2)) << level;
    }
}

TEST(KespOStream, UnopenableFileFails) {
    // The constructor returns normally; the failure shows only in good().
    KespOStream out("/nonexistent-folder/x/map.bin", 6);
    EXPECT_FALSE(out.good());
}

// Writes payloads through the writer and returns the file's bytes.
Bytes compressedFile(const std::vector<Bytes>& payloads) {
    ScratchFile file;
    {
        KespOStream out(file.name(), 6);
        for (const Bytes& p : payloads) out.writeCompressed(p.data(), static_cast<uint32_t>(p.size()));
    }
    return file.bytes();
}

// A checking stream says whether a save at its level writes the given bytes: exactly
// when a save into memory at that level gives them, at every pair of levels, over
// payloads of many zlib slices; damage anywhere fails it at every level.
TEST(KespOStream, CheckingStreamAgreesWithASaveAtEveryLevel) {
    // Sixteen values at random halve under zlib: the big payload spans several slices.
    Bytes big(24000);
    uint32_t seed = 12345;
    // A fixed seed gives the same bytes on each run. The shift keeps the top four bits, values 0
    // to 15; unsigned overflow wraps and is well defined.
    for (uint8_t& b : big) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 28);
    const Bytes small = sampleData(5000);
    // One sequence serves for saving and for checking, so both make exactly the same calls. On a
    // checking stream, finish() tells whether the bytes matched.
    const auto write = [&](KespOStream& out) {
        out.writeValue(uint32_t{0xAABBCCDD});
        out.beginBlock(kTestId);
        out.writeCompressed(big.data(), static_cast<uint32_t>(big.size()));
        out.writeCompressed(small.data(), static_cast<uint32_t>(small.size()));
        out.writeCompressed(nullptr, 0);
        out.endBlock();
        return out.finish();
    };
    // Indexed by level, so the loop below must fill it from 0 upwards without gaps.
    std::vector<Bytes> saved;
    for (int32_t level = 0; level <= kMaxCompressionLevel; ++level) {
        KespOStream memory(level);
        EXPECT_TRUE(write(memory));
        saved.emplace_back(memory.memoryBytes(), memory.memoryBytes() + memory.memorySize());
    }
    for (int32_t written = 0; written <= kMaxCompressionLevel; ++written) {
        const Bytes& file = saved[static_cast<size_t>(written)];
        // cut tests that a check notices given bytes ending early, longer that it notices bytes
        // left over after the last write.
        Bytes flipped = file, cut(file.begin(), file.end() - 1), longer = file;
        flipped[file.size() - 100] ^= 0x01;
        longer.push_back(0);
        for (int32_t checked = 0; checked <= kMaxCompressionLevel; ++checked) {
            KespOStream check(checked, file.data(), static_cast<uint32_t>(file.size()));
            // Compares contents and not level numbers, because two levels may produce the same
            // bytes, and then the check has to pass.
            EXPECT_EQ(write(check), saved[static_cast<size_t>(checked)] == file) << written << " " << checked;
            for (const Bytes* damaged : {&flipped, &cut, &longer}) {
                KespOStream against(checked, damaged->data(), static_cast<uint32_t>(damaged->size()));
                // Must fail even when both levels are equal, where the undamaged bytes would pass.
                EXPECT_FALSE(write(against)) << written << " " << checked;
            }
        }
    }
}

TEST(KespIStream, PayloadsRoundTripThroughOneGrowingBuffer) {
    // The 3-byte payload follows the 70000-byte one to show that nothing left in the buffer from
    // the larger one gets into it.
    const std::vector<Bytes> payloads = {sampleData(100), sampleData(70000), sampleData(3)};
    ScratchFile file;
    file.write(compressedFile(payloads));
    KespIStream in(file.name());
    ASSERT_TRUE(in.good());
    for (const Bytes& p : payloads) {
        Bytes destination(p.size(), 0xEE);
        in.readCompressed(destination.data(), static_cast<uint32_t>(destination.size()));
        EXPECT_EQ(destination, p);
    }
    EXPECT_TRUE(in.good());
}

// Small reads come from the stream's read buffer, large ones straight from the file, and
// skips move past both: whatever the mix, the bytes arrive in file order.
TEST(KespIStream, MixedReadsAndSkipsFollowTheFile) {
    const Bytes data = sampleData(50000);
    ScratchFile file;
    file.write(data);
    struct Step { bool skip; uint32_t count; };
    // The first reads end at 1, 8191 and 8194, so the third one crosses 8192. The steps end at
    // 45302 of 50000 bytes.
    const Step steps[] = {{false, 1}, {false, 8190}, {false, 3}, {true, 5}, {false, 9000},
                          {true, 8000}, {false, 100}, {true, 1}, {false, 20000}, {false, 2}};
    KespIStream in(file.name());
    uint32_t at = 0;
    for (const Step& s : steps) {
        if (s.skip) {
            in.skipBytes(s.count);
        } else {
            Bytes got(s.count);
            ASSERT_EQ(in.readBytes(got.data(), s.count), s.count) << at;
            EXPECT_EQ(got, Bytes(data.begin() + at, data.begin() + at + s.count)) << at;
        }
        at += s.count;
        EXPECT_EQ(in.remaining(), data.size() - at);
    }
    EXPECT_TRUE(in.good());
    // Asks for one byte more than the 4698 that remain. The read returns what there is, leaves the
    // last byte alone and sets both flags.
    Bytes rest(data.size() - at + 1, 0xEE);
    EXPECT_EQ(in.readBytes(rest.data(), static_cast<uint32_t>(rest.size())), rest.size() - 1);
    EXPECT_EQ(rest.back(), 0xEE);
    EXPECT_TRUE(in.eof() && in.fail());
}

TEST(KespIStream, ZeroSizedPayloadLeavesTheDestination) {
    ScratchFile file;
    file.write({0, 0, 0, 0, 0x99});
    KespIStream in(file.name());
    Bytes destination(8, 0xEE);
    // A size of zero consumes just the size field: the destination is not cleared, and the next
    // read finds 0x99.
    in.readCompressed(destination.data(), 8);
    EXPECT_EQ(destination, Bytes(8, 0xEE));
    uint8_t next = 0;
    EXPECT_TRUE(in.readValue(next));
    EXPECT_EQ(next, 0x99);
}

TEST(KespIStream, FileEndingInsidePayloadKeepsTheDestinationsTail) {
    const Bytes data = sampleData(4000);
    Bytes bytes = compressedFile({data});
    // The size field still states the full length, so the reader runs into the end of the file
    // inside the zlib stream.
    bytes.resize(bytes.size() / 2);
    ScratchFile file;
    file.write(bytes);
    KespIStream in(file.name());
    Bytes destination(data.size(), 0xEE);
    in.readCompressed(destination.data(), static_cast<uint32_t>(destination.size()));
    EXPECT_TRUE(in.eof());
    EXPECT_EQ(destination.back(), 0xEE);
    // Counts the leading bytes that came out right. Everything behind them must still be the
    // filler, so a cut payload delivers a correct beginning and no stray bytes.
    size_t inflated = 0;
    while (inflated < data.size() && destination[inflated] == data[inflated]) ++inflated;
    EXPECT_GT(inflated, 0u);
    EXPECT_TRUE(std::all_of(destination.begin() + inflated, destination.end(), [](uint8_t b) { return b == 0xEE; }));
}

TEST(KespIStream, DeclaredSizesBeyondTheFileEndAtTheEnd) {
    // Just three bytes follow the size. The larger values are the highest signed 32-bit number and
    // one that would be -1 if taken as signed; neither may move the position backwards.
    for (uint32_t declared : {100u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        Bytes bytes(4);
        std::memcpy(bytes.data(), &declared, 4);
        bytes.insert(bytes.end(), {1, 2, 3});
        ScratchFile file;
        file.write(bytes);
        {
            KespIStream in(file.name());
            Bytes destination(16, 0xEE);
            in.readCompressed(destination.data(), 16);
            EXPECT_TRUE(in.eof() && in.fail()) << declared;
        }
        {
            // A new stream, because the first one already stands at the end with its flags set.
            KespIStream in(file.name());
            in.skipCompressed();
            EXPECT_TRUE(in.eof() && in.fail()) << declared;
        }
    }
}

TEST(KespIStream, ReadsAtTheEndKeepWhatWasThere) {
    ScratchFile file;
    file.write({0x11, 0x22});
    KespIStream in(file.name());
    uint32_t value = 0xAABBCCDD;
    EXPECT_FALSE(in.readValue(value));
    // In memory the value is DD CC BB AA. The two bytes present replace DD and CC, and the upper
    // half keeps its old content.
    EXPECT_EQ(value, 0xAABB2211u);
    EXPECT_TRUE(in.eof());
    uint8_t after = 0x5A;
    EXPECT_FALSE(in.readValue(after));
    EXPECT_EQ(after, 0x5A);
}

TEST(KespIStream, BlockHeaderAtTheEndIsIdZero) {
    ScratchFile file;
    file.write({'T', 'E', 'S', 'T', 2, 0, 0, 0, 9, 9, 'N', 'E', 'X', 'T', 0, 0, 0, 0});
    KespIStream in(file.name());
    const BlockHeader first = in.readBlockHeader();
    EXPECT_EQ(first.id, kTestId);
    EXPECT_EQ(first.size, 2u);
    // Moves past the two payload bytes by the size in the header; otherwise the next header would
    // start at the nines.
    in.skipBlock(first);
    const BlockHeader second = in.readBlockHeader();
    EXPECT_EQ(second.id, 0x5458454Eu);
    EXPECT_EQ(second.size, 0u);
    // A loop over blocks can therefore stop at id 0 without asking for the end of the file first.
    EXPECT_EQ(in.readBlockHeader().id, 0u);
    EXPECT_FALSE(in.good());
}

TEST(KespIStream, ShortTextsAreAlwaysTerminated) {
    Bytes bytes{255};
    for (int i = 0; i < 255; ++i) bytes.push_back('a' + i % 26);
    bytes.insert(bytes.end(), {5, 'x', 'y'});  // cut short by the end of the file
    ScratchFile file;
    file.write(bytes);
    KespIStream in(file.name());
    char text[kShortTextSize];
    // The filler shows that the zero byte at index 255 is really written. A text of the greatest
    // length, 255, needs 256 bytes of room.
    std::memset(text, 'Q', sizeof text);
    in.readShortText(text);
    EXPECT_EQ(std::strlen(text), 255u);
    EXPECT_EQ(text[255], '\0');
    // The length says 5 but two bytes remain. The zero byte must follow what was actually read, or
    // letters of the previous text would show behind it.
    in.readShortText(text);
    EXPECT_STREQ(text, "xy");
}

TEST(KespIStream, MissingFileFails) {
    KespIStream in("/nonexistent-folder/map.bin");
    EXPECT_FALSE(in.good());
}

}  // namespace
}  // namespace kesp
