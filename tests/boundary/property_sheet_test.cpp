// The property sheet as the host's editor drives it: the table, values, check boxes and the
// two editing commands.
#include <cstring>
#include <string>
#include <vector>

#include "platform/calling_conventions.h"
#include "tests/host/question_answerer.h"
#include "tests/host/sim_editor.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace kesp::test {
namespace {

// The value objects as the host sees them: a table pointer whose first slot is the deleting
// destructor, then release, copy, equals and classId, all thiscall.
struct HostValue;
// The slot order is the contract: a call goes by position in the table, so swapping two members
// here would run a different routine of the object without a compile error.
struct HostValueTable {
    // Flag 1 asks the deleting destructor to free the object as well. It returns the object's
    // address, which may then be compared but not followed.
    HostValue*(KESP_THISCALL* destroy)(HostValue*, uint32_t flags);
    void(KESP_THISCALL* release)(HostValue*);
    HostValue*(KESP_THISCALL* copy)(HostValue*);
    int32_t(KESP_THISCALL* equals)(HostValue*, HostValue*);
    uint32_t(KESP_THISCALL* classId)(HostValue*);
};
// DWRD objects end after word4; SIZE and DATA objects have word8 too.
struct HostValue {
    // Pointers must be 32 bits wide, or the next two words would not sit at offsets 4 and 8 as
    // their names say.
    const HostValueTable* table;
    uint32_t word4;
    uint32_t word8;  // DATA: the bytes' address
    uint32_t classId() { return table->classId(this); }
    // The value's fields: the word, width and height, or the data bytes.
    std::vector<uint32_t> fields() {
        // The class is asked first because word8 lies past the end of a DWRD object and may only
        // be read for the other two classes.
        if (classId() == 0x44575244) return {word4};
        if (classId() == 0x53495A45) return {word4, word8};
        std::vector<uint32_t> bytes;
        for (uint8_t b : data()) bytes.push_back(b);
        return bytes;
    }
    // Copies word4 bytes out, so the result outlives the value's release. A null address gives an
    // empty vector whatever the count says, which keeps a value without bytes readable.
    std::vector<uint8_t> data() {
        const auto* bytes = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(word8));
        return bytes ? std::vector<uint8_t>(bytes, bytes + word4) : std::vector<uint8_t>{};
    }
};

// Each class id is four ASCII letters with the first in the top byte: 0x44 0x57 0x52 0x44 reads
// DWRD, and the others read SIZE and DATA.
constexpr uint32_t kDWord = 0x44575244, kSize = 0x53495A45, kData = 0x44415441;

// A value made by the host itself; the library only reads its fields.
const HostValueTable kHostOwnedTable{};

// Each test builds its own sheet, because the recorded service calls add up over a sheet's life.
// Creating the object leaves none in the list, so tests count from zero.
struct Sheet : SimEditor {
    Sheet() { createObject(); }
    // Returns null for an id that has no value. Otherwise the caller owns the object and has to
    // give it back through its table's release.
    HostValue* value(uint32_t id) {
        return reinterpret_cast<HostValue*>(callExport("GetPropValue", services(), &edit(), id));
    }
    // Takes an untyped pointer so that a test can pass either a library object or a struct of its
    // own with the same layout. The caller still owns the value afterwards.
    void setValue(uint32_t id, const void* value) {
        callExport("SetPropValue", services(), &edit(), id, value);
    }
    uint32_t check(uint32_t id) { return callExport("GetPropCheck", services(), &edit(), id); }
    uint32_t editProp(uint32_t id) { return callExport("EditProp", services(), &edit(), id); }
};

// One row of the property table. What param points to depends on the row: a list of texts, a list
// of number pairs, one text, or null.
struct Entry {
    uint32_t id;
    const char* name;
    const char* info;
    uint32_t type, options;
    const void* param;
};
// Six fields of four bytes each. The table is indexed as an array of Entry, so any other size
// would misread each row after the first, and a build with 64-bit pointers stops here.
static_assert(sizeof(Entry) == 24);

// Reads a list of text pointers closed by a null. Entry 0 is null as well, so the walk starts at
// 1; starting at 0 would end it at once and return nothing.
std::vector<std::string> textList(const void* param) {
    std::vector<std::string> texts;
    auto* list = static_cast<const char* const*>(param);
    EXPECT_EQ(list[0], nullptr) << "the list starts with a null entry";
    for (int i = 1; list[i]; ++i) texts.emplace_back(list[i]);
    return texts;
}

// The table does not come back as the return value, which is just 1. It arrives as the first
// argument of service call 1, made while GetProperties runs.
TEST(PropertySheet, GetPropertiesHandsOverTheTable) {
    Sheet sheet;
    EXPECT_EQ(callExport("GetProperties", sheet.services(), &sheet.edit(), 1), 1u);
    // An assertion that ends the test, since the next line indexes the list.
    ASSERT_EQ(sheet.serviceCalls.size(), 1u);
    const ServiceCall call = sheet.serviceCalls[0];
    EXPECT_EQ(call.code, 1);
    EXPECT_EQ(call.b, 1u);
    EXPECT_EQ(call.c, 1u);
    const auto* table = reinterpret_cast<const Entry*>(static_cast<uintptr_t>(call.a));
    struct Expected {
        uint32_t id;
        std::string name, info;
        uint32_t type, options;
    };
    const std::vector<Expected> expected = {
        {0x80001, "File I/O", "Set up what kind of data should be loaded from and saved to files.", 14, 0},
        {0x80002, "Property block", "Stores map-global properties.", 10, 1},
        {0x80004, "Layer block", "Stores each layer including its tiles and settings.", 10, 1},
        {0x80003, "Tileset block", "Stores every tileset with settings and path, but not the image itself.", 10, 1},
        {0x80005, "Tileset origin", "Relative to what should a tileset path be stored in a map file?", 7, 4},
        {0x80006, "Data", "", 14, 0},
        {0x80007, "Default tile size", "The default size of each tile in a new layer.", 8, 4},
        {0x80008, "Tilesets", "", 23, 0},
        {0x80009, "", "", 4, 0},
    };
    // Rows are compared by position, and the order is not that of the ids: 0x80004 comes before
    // 0x80003. The fixed indexes 4, 6 and 8 further down are positions too.
    for (size_t i = 0; i < expected.size(); ++i) {
        const Entry& e = table[i];
        EXPECT_EQ(e.id, expected[i].id) << i;
        // Comparing with a std::string compares the text, not the address. It also needs a real
        // pointer, so a row without a name or info must point to an empty text rather than hold
        // null.
        EXPECT_EQ(e.name, expected[i].name) << i;
        EXPECT_EQ(e.info, expected[i].info) << i;
        EXPECT_EQ(e.type, expected[i].type) << i;
        EXPECT_EQ(e.options, expected[i].options) << i;
        const bool hasParam = e.id == 0x80005 || e.id == 0x80007 || e.id == 0x80009;
        EXPECT_EQ(e.param != nullptr, hasParam) << i;
    }
    // A row of zeros and nulls closes the table. The table carries no count, so this row is what
    // tells a reader to stop.
    const Entry end = table[expected.size()];
    EXPECT_TRUE(end.id == 0 && !end.name && !end.info && !end.type && !end.options && !end.param);

    EXPECT_EQ(textList(table[4].param),
              (std::vector<std::string>{"Absolute", "Application folder", "Map file folder",
                                        "User-specified path", "Custom (no physical file)"}));
    std::vector<int32_t> sizes;
    // Width and height pairs, closed by a pair of zeros. Each pair is packed into one number for
    // the comparison, so 24 by 24 becomes 24 * 1000 + 24 = 24024.
    for (const auto* p = static_cast<const int32_t*>(table[6].param); p[0] || p[1]; p += 2)
        sizes.push_back(p[0] * 1000 + p[1]);
    EXPECT_EQ(sizes, (std::vector<int32_t>{8008, 16016, 24024, 32032, 48048, 64064, 96096, 128128}));
    EXPECT_STREQ(static_cast<const char*>(table[8].param), "Delete all");
}

TEST(PropertySheet, ANewObjectShowsItsDefaults) {
    Sheet sheet;
    // Two boxes are ticked and one is not, which matches flags of 0x60: bit 0x20 for 0x80002, bit
    // 0x40 for 0x80004, and bit 0x80 clear for 0x80003.
    EXPECT_EQ(sheet.check(0x80002), 1u);
    EXPECT_EQ(sheet.check(0x80004), 1u);
    EXPECT_EQ(sheet.check(0x80003), 0u);
    HostValue* origin = sheet.value(0x80005);
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(origin->classId(), kDWord);
    EXPECT_EQ(origin->word4, 2u);
    HostValue* size = sheet.value(0x80007);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->classId(), kSize);
    EXPECT_EQ(size->word4, 16u);
    EXPECT_EQ(size->word8, 16u);
    HostValue* images = sheet.value(0x80008);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->classId(), kData);
    // The image list is a 16-bit count followed by the ids, so a list without images is still two
    // bytes long.
    EXPECT_EQ(images->data(), (std::vector<uint8_t>{0, 0}));
    // Each GetPropValue call above handed out an object, so each one is released through its own
    // table.
    for (HostValue* v : {origin, size, images}) v->table->release(v);

    // Ids without a value give null, and so do the check boxes, whose state is available through
    // GetPropCheck alone. The last two ids are not in the table.
    for (uint32_t id : {0x80001u, 0x80002u, 0x80003u, 0x80004u, 0x80006u, 0x80009u, 0x8000Au, 0u})
        EXPECT_EQ(sheet.value(id), nullptr) << std::hex << id;
    // Zero is also the answer for an id that is no check box, so it cannot be told apart from an
    // unticked box.
    for (uint32_t id : {0x80001u, 0x80005u, 0x80009u, 0x12345u})
        EXPECT_EQ(sheet.check(id), 0u) << std::hex << id;
    // The answer does not depend on the id: even 0, which names no property, counts as enabled.
    for (uint32_t id : {0x80001u, 0x80008u, 0x80009u, 0u})
        EXPECT_EQ(callExport("IsPropEnabled", sheet.services(), &sheet.edit(), id), 1u);
    EXPECT_EQ(callExport("GetPropCreateParam", sheet.services(), &sheet.edit(), 0x80005u), 0u);
    callExport("ReleasePropCreateParam", sheet.services(), &sheet.edit(), 0x80005u, nullptr);
    callExport("ReleaseProperties", sheet.services(), &sheet.edit(), 1);
    // Reading the sheet calls no service. The list covers the whole test, so a single call from
    // any query above would show here.
    EXPECT_TRUE(sheet.serviceCalls.empty());
}

TEST(PropertySheet, CheckBoxesFlipOneBitEach) {
    struct Case {
        uint32_t id;
        int32_t state;
        uint8_t before, after;
    };
    // The state counts as set when it is not zero, so -2 ticks the box. Values such as 0x6F and
    // 0x65 put a count in the low five bits to show that it survives. The last two rows name ids
    // without a check bit and leave the byte as it was.
    const std::vector<Case> cases = {
        {0x80004, 0, 0x60, 0x20}, {0x80004, 1, 0x20, 0x60}, {0x80002, 0, 0x6F, 0x4F},
        {0x80003, 1, 0x65, 0xE5}, {0x80003, -2, 0x00, 0x80}, {0x80003, 0, 0xFF, 0x7F},
        {0x80002, 1, 0x60, 0x60}, {0x80005, 1, 0x60, 0x60}, {0x80001, 0, 0xFF, 0xFF},
    };
    for (const Case& c : cases) {
        Sheet sheet;
        sheet.edit().flags = c.before;
        callExport("SetPropCheck", sheet.services(), &sheet.edit(), c.id, c.state);
        EXPECT_EQ(sheet.edit().flags, c.after) << std::hex << c.id << " " << c.state;
        EXPECT_TRUE(sheet.serviceCalls.empty());
    }
}

// Both numbers are raised to at least 1 first and cut to their stored width afterwards: 16 bits
// for the width, 8 for the height.
TEST(PropertySheet, TileSizeIsClampedToOneAndTheHeightKeepsEightBits) {
    struct Case {
        int32_t width, height;
        uint16_t storedWidth;
        uint8_t storedHeight;
    };
    // Width 70000 is stored as 70000 - 65536 = 4464 and height 300 as 300 - 256 = 44. Height 256
    // passes the lower limit and is then cut to 0, which shows the order of the two steps.
    const std::vector<Case> cases = {
        {0, -3, 1, 1}, {300, 300, 300, 44}, {-5, 256, 1, 0}, {70000, 1, 4464, 1}, {24, 48, 24, 48},
    };
    for (const Case& c : cases) {
        Sheet sheet;
        // Laid out like a SIZE value: table, then width at offset 4 and height at 8. The slots of
        // its table are null, so a call through any of them would crash the test.
        const struct {
            const HostValueTable* table;
            int32_t width, height;
        } value{&kHostOwnedTable, c.width, c.height};
        sheet.setValue(0x80007, &value);
        EXPECT_EQ(readU16(sheet.edit().defaultTileWidth), c.storedWidth) << c.width;
        EXPECT_EQ(sheet.edit().defaultTileHeight, c.storedHeight) << c.height;
        // Storing a value makes exactly one service call, number 18 with zero arguments, even
        // where the input was adjusted.
        EXPECT_EQ(sheet.serviceCalls, (std::vector<ServiceCall>{{18, 0, 0, 0}}));
    }
}

TEST(PropertySheet, TilesetOriginKeepsTheLowByteAndOtherIdsAreIgnored) {
    Sheet sheet;
    // Ends after one word, as a DWRD value does, so the library must not read further for this
    // property. Of 0x104 just the low byte, 4, is stored.
    const struct {
        const HostValueTable* table;
        uint32_t value;
    } value{&kHostOwnedTable, 0x104};
    sheet.setValue(0x80005, &value);
    EXPECT_EQ(sheet.edit().tilesetOrigin, 4);
    EXPECT_EQ(sheet.serviceCalls.size(), 1u);

    // The snapshot is taken after the first store, so the calls that follow must change nothing in
    // these 58 bytes.
    const std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(&sheet.edit()),
                                      reinterpret_cast<uint8_t*>(&sheet.edit()) + 58);
    for (uint32_t id : {0x80001u, 0x80002u, 0x80009u, 0u}) sheet.setValue(id, &value);
    EXPECT_EQ(std::memcmp(before.data(), &sheet.edit(), 58), 0);
    EXPECT_EQ(sheet.serviceCalls.size(), 1u) << "ignored ids call no service";
}

// The count shares a byte with the check boxes: it has the low five bits, and 0xE0 keeps the three
// above. Pass at most 16 ids, the number of slots. Slots past the given ids keep their old
// content.
void setImages(EditData& edit, std::vector<uint16_t> ids) {
    edit.flags = static_cast<uint8_t>((edit.flags & 0xE0) | ids.size());
    for (size_t i = 0; i < ids.size(); ++i) writeU16(edit.imageIds[i], ids[i]);
}

TEST(PropertySheet, ImageListValueRestoresTheIdsItWasMadeFrom) {
    Sheet sheet;
    setImages(sheet.edit(), {7, 300, 65535});
    HostValue* images = sheet.value(0x80008);
    ASSERT_NE(images, nullptr);
    // Each number is two bytes, low byte first: the count 3 is 3, 0, then 7 is 7, 0, then 300 = 1
    // * 256 + 44 is 44, 1, and 65535 is 255, 255.
    EXPECT_EQ(images->data(), (std::vector<uint8_t>{3, 0, 7, 0, 44, 1, 255, 255}));

    // Clears the ids but keeps a count of 3, because storing a list fills just the slots in use.
    // It also proves that the value holds its own copy of the ids.
    setImages(sheet.edit(), {0, 0, 0});
    sheet.setValue(0x80008, images);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(readU16(sheet.edit().imageIds[i]), (std::vector<uint16_t>{7, 300, 65535})[i]);
    EXPECT_EQ(sheet.edit().flags & 0x1F, 3);
    EXPECT_EQ(sheet.serviceCalls, (std::vector<ServiceCall>{{18, 0, 0, 0}}));
    images->table->release(images);
}

TEST(PropertySheet, ADamagedCountGivesAtMostSixteenIds) {
    Sheet sheet;
    // Five bits can count to 31, but there are 16 slots. Trusting this count would read past the
    // id array.
    sheet.edit().flags = 0x60 | 31;
    for (int i = 0; i < 16; ++i) writeU16(sheet.edit().imageIds[i], static_cast<uint16_t>(i + 1));
    HostValue* images = sheet.value(0x80008);
    ASSERT_NE(images, nullptr);
    const std::vector<uint8_t> bytes = images->data();
    // Two bytes of count and 16 ids of two bytes make 34. The last id starts at byte 2 + 15 * 2 =
    // 32.
    ASSERT_EQ(bytes.size(), 34u);
    EXPECT_EQ(bytes[0], 16);
    EXPECT_EQ(bytes[32], 16);
    sheet.setValue(0x80008, images);
    images->table->release(images);
    // Storing the list does not correct the count: the flags byte still says 31. The limit of 16
    // is applied on each use instead.
    EXPECT_EQ(sheet.edit().flags, 0x60 | 31);

    // The image editor is given the limited count as well, in word 2 of its request.
    sheet.imageListEditor = [](uint32_t* request) {
        EXPECT_EQ(request[2], 16u);
        return 0;
    };
    sheet.editProp(0x80008);
    EXPECT_EQ(sheet.imageListCalls.size(), 1u);
}

// The number of slots written is the smallest of three: the count in the data, the ids the bytes
// have room for, and the slots in use.
TEST(PropertySheet, ImageListValueFillsNoMoreSlotsThanItHoldsOrAreInUse) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::vector<uint16_t> after;  // slots 0 to 3, four in use before
    };
    // In the second row the count says 9, but 6 bytes hold (6 - 2) / 2 = 2 ids, so two slots
    // change. In the third, six ids are given for four slots in use and the last two are dropped.
    const std::vector<Case> cases = {
        {{2, 0, 9, 0, 8, 0}, {9, 8, 3, 4}},               // two ids given
        {{9, 0, 9, 0, 8, 0}, {9, 8, 3, 4}},               // count above what the bytes hold
        {{6, 0, 9, 0, 8, 0, 7, 0, 6, 0, 5, 0, 4, 0}, {9, 8, 7, 6}},  // more than in use
        {{1}, {1, 2, 3, 4}},                              // no room for a count
        {{}, {1, 2, 3, 4}},                               // no data at all
    };
    for (const Case& c : cases) {
        Sheet sheet;
        setImages(sheet.edit(), {1, 2, 3, 4});
        // A marker in the first slot not in use. It must still be 55 at the end, and the flags
        // must stay 0x64, the default boxes with a count of 4.
        writeU16(sheet.edit().imageIds[4], 55);
        std::vector<uint8_t> bytes = c.bytes;
        const struct {
            const HostValueTable* table;
            uint32_t size;
            uint8_t* data;
        } value{&kHostOwnedTable, static_cast<uint32_t>(bytes.size()),
                bytes.empty() ? nullptr : bytes.data()};
        sheet.setValue(0x80008, &value);
        std::vector<uint16_t> after;
        for (int i = 0; i < 4; ++i) after.push_back(readU16(sheet.edit().imageIds[i]));
        EXPECT_EQ(after, c.after) << c.bytes.size();
        EXPECT_EQ(readU16(sheet.edit().imageIds[4]), 55);
        EXPECT_EQ(sheet.edit().flags, 0x64);
    }
}

TEST(PropertySheet, DeleteAllAskedAndAnswered) {
    for (bool yes : {false, true}) {
        Sheet sheet;
        // A count of 10, while all 16 slots get an id below. The slots out of use are filled so
        // that clearing just the counted ones would be noticed.
        sheet.edit().flags = 0x6A;
        for (int i = 0; i < 16; ++i) writeU16(sheet.edit().imageIds[i], static_cast<uint16_t>(i + 1));
        EditData before = sheet.edit();
        uint32_t result;
        {
            // Has to exist before the command runs, because the question is asked and answered
            // inside editProp. What was asked is read before the block ends.
            QuestionAnswerer answerer(yes);
            result = sheet.editProp(0x80009);
            EXPECT_EQ(answerer.asked(), 1);
            EXPECT_EQ(answerer.text(), "Do you really want to delete all tilesets?");
            EXPECT_EQ(answerer.title(), "Warning");
#if defined(_WIN32)
            EXPECT_EQ(answerer.buttons(), (std::vector<int>{IDYES, IDNO}));
#endif
        }
        EXPECT_EQ(result, yes ? 1u : 0u);
        // Refusing must leave the object the same byte for byte and call no service.
        if (!yes) {
            EXPECT_EQ(std::memcmp(&before, &sheet.edit(), sizeof before), 0);
            EXPECT_TRUE(sheet.serviceCalls.empty());
            continue;
        }
        EXPECT_EQ(sheet.edit().flags, 0x60);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(readU16(sheet.edit().imageIds[i]), 0) << i;
        // The first 24 bytes hold neither the count nor the ids, so they have to match the copy
        // although both of those were cleared.
        EXPECT_EQ(std::memcmp(&before, &sheet.edit(), 24), 0) << "the settings stay";
        // The order counts: first the same call that a stored value makes, then service 4, which
        // names the image list, 0x80008, and not the command's own id.
        EXPECT_EQ(sheet.serviceCalls,
                  (std::vector<ServiceCall>{{18, 0, 0, 0}, {4, 0x80008, 1, 0}}));
    }
}

TEST(PropertySheet, ImageListEditorGetsTheRequestAndSetsTheCount) {
    Sheet sheet;
    setImages(sheet.edit(), {10, 11});
    // Runs in the middle of editProp and plays the user. It works on the live request, so its
    // changes are what the library finds when the editor returns.
    sheet.imageListEditor = [&](uint32_t* request) {
        EXPECT_EQ(sheet.serviceCalls.size(), 1u) << "the value is stored before editing";
        // Word 5 is the address of the id array inside the edit data, so no copying back is
        // needed. Ids are two bytes each, so byte 4 is the low byte of the third one.
        auto* ids = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(request[5]));
        ids[4] = 12;  // a third image, in place
        // Word 2 works both ways: the count goes in as 2, and what the editor leaves there becomes
        // the new count.
        request[2] = 3;
        return 1;
    };
    EXPECT_EQ(sheet.editProp(0x80008), 1u);
    ASSERT_EQ(sheet.imageListCalls.size(), 1u);
    const ImageListCall call = sheet.imageListCalls[0];
    EXPECT_EQ(call.value, kImageListValue);
    // The recorded request is a copy from before the editor ran, so it still shows a count of 2.
    // Its first word, 40, equals ten words of four bytes, indexes 0 to 9.
    const auto& r = call.request;
    EXPECT_EQ((std::vector<uint32_t>{r[0], r[1], r[2], r[3], r[4], r[7], r[8], r[9]}),
              (std::vector<uint32_t>{40, 0, 2, 16, 0, 0, 256, 256}));
    EXPECT_EQ(r[5], static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&sheet.edit().imageIds)));
    const auto* titles = reinterpret_cast<const char* const*>(static_cast<uintptr_t>(r[6]));
    // There is a title for each of the 16 slots, not just for the images present, and the texts
    // are still readable after editProp has returned.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(titles[i], "Tileset " + std::to_string(i));
    EXPECT_EQ(sheet.edit().flags, 0x63);
    EXPECT_EQ(readU16(sheet.edit().imageIds[2]), 12);
    EXPECT_EQ(sheet.serviceCalls, (std::vector<ServiceCall>{{18, 0, 0, 0}, {4, 0x80008, 1, 0}}));
}

TEST(PropertySheet, ImageListEditorResultIsReturnedAndTheCountKeepsFiveBits) {
    Sheet sheet;
    sheet.edit().flags = 0xE5;
    sheet.imageListEditor = [](uint32_t* request) {
        // 0x31 does not fit in five bits. It is cut to 0x11, and with the three check bits of 0xE5
        // kept the flags become 0xE0 | 0x11 = 0xF1. The count is stored although the editor
        // returns 0.
        request[2] = 0x31;
        return 0;
    };
    EXPECT_EQ(sheet.editProp(0x80008), 0u);
    EXPECT_EQ(sheet.edit().flags, 0xF1);
    // These ids have no editing command: the result is 0 and the image editor is not opened again.
    for (uint32_t id : {0x80001u, 0x80005u, 0x80007u, 0u}) EXPECT_EQ(sheet.editProp(id), 0u);
    EXPECT_EQ(sheet.imageListCalls.size(), 1u);
}

TEST(PropertySheet, ValueObjectsAnswerThroughTheirTables) {
    Sheet sheet;
    setImages(sheet.edit(), {5, 6});
    for (uint32_t id : {0x80005u, 0x80007u, 0x80008u}) {
        HostValue* v = sheet.value(id);
        ASSERT_NE(v, nullptr);
        HostValue* copy = v->table->copy(v);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, v);
        // The table decides an object's class, so a copy must share it. That is also why the calls
        // below can go through v's table with the copy as the object.
        EXPECT_EQ(copy->table, v->table);
        EXPECT_EQ(copy->classId(), v->classId());
        EXPECT_EQ(v->table->equals(v, copy), 1) << std::hex << id;
        EXPECT_EQ(copy->fields(), v->fields());
        if (id == 0x80008) {
            EXPECT_NE(copy->word8, v->word8) << "a copy has its own bytes";
        }
        // Change the copy: no longer equal. Width and height are compared alike.
        copy->word4 ^= 1;
        // For the data value word4 is the length, here 6 turned into 7, so a difference in length
        // alone must make the two unequal.
        EXPECT_EQ(v->table->equals(v, copy), 0) << std::hex << id;
        // The same xor again restores the word. Without it the checks below would fail for the
        // wrong reason, and the copy would be destroyed with a false length.
        copy->word4 ^= 1;
        if (id == 0x80007) {
            copy->word8 += 1;
            EXPECT_EQ(v->table->equals(v, copy), 0);
        }
        // Byte 3 is the high byte of the first id, so 5 becomes 256 + 5 = 261 in the copy while v
        // keeps 5.
        if (id == 0x80008) {
            // Same count, one byte differs.
            reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(copy->word8))[3] ^= 1;
            EXPECT_EQ(v->table->equals(v, copy), 0);
        }
        EXPECT_EQ(v->table->destroy(copy, 1), copy);
        v->table->release(v);
    }
}

TEST(PropertySheet, DataValuesOfNoBytesAreEqualAndCopyToNoBytes) {
    Sheet sheet;
    HostValue* v = sheet.value(0x80008);
    ASSERT_NE(v, nullptr);
    // An empty value as the host could hand it: count 0, no bytes.
    const uint32_t savedSize = v->word4, savedData = v->word8;
    // The object still owns its bytes. Their address is saved first and put back later, because
    // release could not find them otherwise.
    v->word4 = 0;
    v->word8 = 0;
    HostValue* copy = v->table->copy(v);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->word4, 0u);
    EXPECT_EQ(copy->word8, 0u);
    EXPECT_EQ(v->table->equals(v, copy), 1);
    copy->table->release(copy);
    v->word4 = savedSize;
    v->word8 = savedData;
    // Same count, one side without bytes: not equal.
    HostValue* other = v->table->copy(v);
    const uint32_t otherData = other->word8;
    other->word8 = 0;
    // Both lengths are 2, so the answer cannot come from comparing them: the missing address has
    // to be noticed before any byte is read.
    EXPECT_EQ(v->table->equals(v, other), 0);
    // Put back so that the release on the next line gets the address of the copy's own bytes.
    other->word8 = otherData;
    other->table->release(other);
    v->table->release(v);
}

}  // namespace
}  // namespace kesp::test
