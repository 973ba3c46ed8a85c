// The object's edit-time record and the exports that create, enumerate and describe it.
#include <cstring>
#include <string>
#include <vector>

#include "editor/object_identity.h"
#include "platform/calling_conventions.h"
#include "tests/host/sim_editor.h"

namespace kesp::test {
namespace {

// Copies the raw record, so that comparisons cover every byte, including those no named field
// check would look at.
std::vector<uint8_t> bytesOf(const EditData& e) {
    const auto* b = reinterpret_cast<const uint8_t*>(&e);
    return std::vector<uint8_t>(b, b + sizeof e);
}

TEST(EditData, CreateObjectWritesTheDefaultsAndLeavesTheHostBytes) {
    SimEditor editor;
    const std::vector<uint8_t> bytes = bytesOf(editor.createObject());
    ASSERT_EQ(bytes.size(), 58u);
    // Starting from the host's pattern makes untouched bytes visible: offsets 0 to 19 and offset
    // 57 must still hold it after the object is created, while offsets 20 to 56 get defaults.
    std::vector<uint8_t> expected(58, kHostBytePattern);
    const uint8_t settings[] = {0x10, 0x00, 0x10, 0x02};
    std::memcpy(&expected[20], settings, 4);
    std::fill(expected.begin() + 24, expected.begin() + 56, 0);
    expected[56] = 0x60;
    EXPECT_EQ(bytes, expected);
}

// What the host's enumeration and undo callbacks saw: (slot, element type, value 1, value 2).
struct EnumCall {
    // The callback is 'e' for an enumeration and 'u' for an undo, so one list can record both
    // kinds in the order they happen.
    char callback;
    int slot;
    int32_t type;
    uint32_t value1, value2;
    bool operator==(const EnumCall&) const = default;
};
// The callbacks are plain functions without a context argument, so they share their state through
// these globals. A test must set the edit data and the failing slot and clear the call list before
// it calls EnumElts.
std::vector<EnumCall> gEnumCalls;
EditData* gEnumEdit = nullptr;
int gFailingSlot = -1;
int32_t gFailure = 0;

// The export passes a pointer to an id inside the record. The byte distance from the first id,
// halved because an id takes two bytes, is the slot: 6 bytes in means slot 3.
int slotOf(uint8_t* id) { return static_cast<int>((id - &gEnumEdit->imageIds[0][0]) / 2); }

// Adds 100 to the id it is given, which lets a test see that changes made through the pointer land
// in the record, then returns the chosen failure at the failing slot. The call is recorded first,
// so the failing one is in the list too.
int32_t KESP_STDCALL enumerateSlot(uint8_t* id, int32_t type, uint32_t v1, uint32_t v2) {
    const int slot = slotOf(id);
    gEnumCalls.push_back({'e', slot, type, v1, v2});
    // The host renumbers the image in place.
    writeU16(*reinterpret_cast<uint8_t(*)[2]>(id), static_cast<uint16_t>(readU16(gEnumEdit->imageIds[slot]) + 100));
    return slot == gFailingSlot ? gFailure : 0;
}
int32_t KESP_STDCALL undoSlot(uint8_t* id, int32_t type, uint32_t v1, uint32_t v2) {
    gEnumCalls.push_back({'u', slotOf(id), type, v1, v2});
    return 0;
}

// A nonzero result, positive or negative, stops the enumeration and becomes the export's result.
// The slots that had succeeded are then undone in reverse: a failure at slot 2 undoes 1 and then
// 0, but not 2 itself, and a failure at slot 0 undoes nothing.
TEST(EditData, EnumEltsVisitsTheSlotsInUseAndUndoesAfterAFailure) {
    struct Case {
        uint8_t count;
        int failingSlot;
        int32_t failure;
        std::vector<std::pair<char, int>> calls;
        uint32_t result;
    };
    const std::vector<Case> cases = {
        {3, -1, 0, {{'e', 0}, {'e', 1}, {'e', 2}}, 0},
        {3, 2, 5, {{'e', 0}, {'e', 1}, {'e', 2}, {'u', 1}, {'u', 0}}, 5},
        {3, 0, -7, {{'e', 0}}, static_cast<uint32_t>(-7)},
        {0, -1, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SimEditor editor;
        EditData& edit = editor.createObject();
        // The low bits of the flags hold the number of images; 0x60 keeps the other bits at their
        // default.
        edit.flags = static_cast<uint8_t>(0x60 | c.count);
        gEnumEdit = &edit;
        gEnumCalls.clear();
        // No slot has the number -1, so that value lets every call succeed.
        gFailingSlot = c.failingSlot;
        gFailure = c.failure;
        EXPECT_EQ(callExport("EnumElts", editor.services(), &edit, &enumerateSlot, &undoSlot,
                             0x11u, 0x22u),
                  c.result);
        std::vector<EnumCall> expected;
        // Both callbacks must receive element type 0 and the two values exactly as the caller
        // passed them to the export.
        for (auto [callback, slot] : c.calls) expected.push_back({callback, slot, 0, 0x11, 0x22});
        EXPECT_EQ(gEnumCalls, expected) << "count " << int(c.count);
    }
}

// A count field above 16 (a damaged record) still visits only the sixteen slots.
TEST(EditData, EnumEltsVisitsAtMostSixteenSlotsAndKeepsReplacedIds) {
    // 16 is the last count that fits the slots, 17 the first that does not, and 31 has all five
    // low bits set.
    for (uint8_t count : {16, 17, 31}) {
        SimEditor editor;
        EditData& edit = editor.createObject();
        edit.flags = 0x60 | count;
        for (int i = 0; i < 16; ++i) writeU16(edit.imageIds[i], static_cast<uint16_t>(i));
        gEnumEdit = &edit;
        gEnumCalls.clear();
        gFailingSlot = -1;
        EXPECT_EQ(callExport("EnumElts", editor.services(), &edit, &enumerateSlot, &undoSlot, 0u, 0u), 0u);
        ASSERT_EQ(gEnumCalls.size(), 16u) << int(count);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(gEnumCalls[i].slot, i);
            // Each id went in as its slot number, so slot 3 must now hold 103. This shows that
            // every slot was renumbered once and that the export did not put the old ids back.
            EXPECT_EQ(readU16(edit.imageIds[i]), i + 100);
        }
        // The count in the record stays as it was, even when fewer slots than it names are
        // visited.
        EXPECT_EQ(edit.flags, 0x60 | count);
    }
}

TEST(EditData, ObjectRectIsThirtyTwoPixelsSquare) {
    struct Case {
        int32_t left, top;
    };
    for (Case c : {Case{100, 50}, Case{0, 0}, Case{-40, -10}}) {
        SimEditor editor;
        // Left and top are input, right and bottom are output. The two 7s are leftovers that the
        // export must overwrite.
        int32_t rect[4] = {c.left, c.top, 7, 7};
        callExport("GetObjectRect", editor.services(), rect, nullptr, &editor.createObject());
        EXPECT_EQ(rect[0], c.left);
        EXPECT_EQ(rect[1], c.top);
        EXPECT_EQ(rect[2], c.left + 32);
        EXPECT_EQ(rect[3], c.top + 32);
    }
}

TEST(EditData, ObjInfosWriteTheObjectsTextsInUtf16) {
    SimEditor editor;
    char16_t texts[5][128];
    // The filling makes the check of the last text meaningful: it reads as empty only if the
    // export wrote a terminator there.
    for (auto& t : texts) std::fill(std::begin(t), std::end(t), u'#');
    callExport("GetObjInfos", editor.services(), &editor.createObject(), texts[0], texts[1],
               texts[2], texts[3], texts[4]);
    EXPECT_EQ(std::u16string(texts[0]), u"Kesp");
    EXPECT_FALSE(std::u16string(texts[1]).empty());
    EXPECT_FALSE(std::u16string(texts[2]).empty());
    EXPECT_EQ(std::u16string(texts[3]), u"Renders an attached Kesp object's map. B20251005");
    EXPECT_EQ(std::u16string(texts[4]), u"");
}

TEST(EditData, HelpFileAndFilters) {
    const char* help = reinterpret_cast<const char*>(callExport("GetHelpFileName"));
    ASSERT_NE(help, nullptr);
    EXPECT_STREQ(help, kHelpFileName);
    // The result follows the lowest bit of the flags: 2 gives 0, and a value with all bits set
    // gives 1.
    for (auto [flags, result] : {std::pair{0u, 0u}, {1u, 1u}, {2u, 0u}, {0xFFFFFFFFu, 1u}})
        EXPECT_EQ(callExport("GetFilters", nullptr, nullptr, flags, nullptr), result) << flags;
}

// Every other edit-time export: its result, with its argument count checked by the call
// thunk, and the edit data left as it was.
TEST(EditData, HooksReturnTheirFixedResultsAndTouchNothing) {
    SimEditor editor;
    EditData& edit = editor.createObject();
    // Taken before the first hook and compared after the last, so a change by any of them shows
    // up, though not which one made it.
    const std::vector<uint8_t> before = bytesOf(edit);
    void* s = editor.services();
    void* e = &edit;
    EXPECT_EQ(callExport("EditObject", s, e, nullptr, nullptr), 1u);
    EXPECT_EQ(callExport("IsTransparent", s, nullptr, e, 3, 4), 0u);
    EXPECT_EQ(callExport("UsesFile", s, nullptr), 0u);
    callExport("CreateFromFile", s, nullptr, e);
    callExport("DuplicateObject", s, nullptr, e);
    EXPECT_EQ(callExport("LoadObject", s, nullptr, e, 0), 0u);
    callExport("UnloadObject", s, e, 0);
    EXPECT_EQ(callExport("UpdateEditStructure", s, e), 0u);
    callExport("UpdateFileNames", s, nullptr, e, nullptr);
    EXPECT_EQ(callExport("GetDependencies"), 0u);
    callExport("PutObject", s, nullptr, e, 1);
    callExport("RemoveObject", s, nullptr, e, 1);
    callExport("PrepareToWriteObject", s, e, nullptr);
    EXPECT_EQ(callExport("GetTextCaps", s, e), 0u);
    EXPECT_EQ(callExport("GetTextAlignment", s, e), 0u);
    EXPECT_EQ(callExport("GetTextClr", s, e), 0u);
    // The font buffer holds a known text, because GetTextFont returns 1 and yet must leave the
    // buffer alone.
    char font[8] = "unset";
    EXPECT_EQ(callExport("GetTextFont", s, e, nullptr, font, 8), 1u);
    EXPECT_STREQ(font, "unset");
    EXPECT_EQ(callExport("SetTextFont", s, e, nullptr, font), 1u);
    callExport("SetTextAlignment", s, e, 2);
    callExport("SetTextClr", s, e, 0xFFu);
    EXPECT_EQ(bytesOf(edit), before);
    // None of the hooks may call back into the editor's services either.
    EXPECT_TRUE(editor.serviceCalls.empty());
}

}  // namespace
}  // namespace kesp::test
