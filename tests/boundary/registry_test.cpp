// What the host learns about the extension and its actions, conditions and expressions.
#include <cstring>
#include <string>
#include <vector>

#include "tests/host/sim_host.h"

namespace kesp::test {
namespace {

// The lookup returns the address of the record's third word, so the start lies two words back.
// Word 4 is the parameter count n; n types and n title ids follow, 5 + 2n words in all. A null
// lookup gives an empty vector.
std::vector<int16_t> recordAt(const char* lookup, int code) {
    const auto* word2 = reinterpret_cast<const int16_t*>(callExport(lookup, nullptr, code));
    if (!word2) return {};
    const int16_t* record = word2 - 2;
    return std::vector<int16_t>(record, record + 5 + 2 * record[4]);
}

TEST(Registry, InfoRecordsHoldMenuIdsCodesFlagsTypesAndTitles) {
    struct Case {
        const char* lookup;
        int code;
        std::vector<int16_t> words;
    };
    // In the first row the count 2 is followed by types 22, 22 and titles 25001, 25002, which
    // makes 9 words. Menu ids rise by ten per code: action 75 has 25000 + 750 = 25750.
    const std::vector<Case> cases = {
        {"GetActionInfos", 0, {25000, 25000, 0, 0, 2, 22, 22, 25001, 25002}},
        {"GetConditionInfos", 0, {26000, 26000, 0, 0, 0}},
        {"GetConditionInfos", 5,
         {26050, 26050, 5, 32, 4, 22, 22, 22, 23, 26051, 26052, 26053, 26054}},
        {"GetExpressionInfos", 18, {27180, 27180, 18, 1, 1, 1, 0}},
        {"GetExpressionInfos", 22, {27220, 27220, 22, 1, 0}},
        {"GetActionInfos", 75, {25750, 25750, 75, 0, 1, 22, 25751}},
    };
    for (const Case& c : cases) EXPECT_EQ(recordAt(c.lookup, c.code), c.words) << c.lookup << " " << c.code;
}

TEST(Registry, ActionThirteenHasNineNumberParameters) {
    const std::vector<int16_t> r = recordAt("GetActionInfos", 13);
    // Five fixed words, nine types and nine titles. The last title is the menu id 25130 plus 9.
    ASSERT_EQ(r.size(), 23u);
    EXPECT_EQ(r[4], 9);
    for (int i = 5; i < 14; ++i) EXPECT_EQ(r[i], 22);
    EXPECT_EQ(r.back(), 25139);
}

// Word 3 holds the flags: 2 for the float expressions, 1 for the text ones and 32 for these
// conditions.
TEST(Registry, FloatAndTextExpressionsCarryTheirFlags) {
    for (int id : {8, 9, 20, 25}) EXPECT_EQ(recordAt("GetExpressionInfos", id)[3], 2) << id;
    for (int id : {18, 21, 22}) EXPECT_EQ(recordAt("GetExpressionInfos", id)[3], 1) << id;
    for (int id : {5, 6, 7}) EXPECT_EQ(recordAt("GetConditionInfos", id)[3], 32) << id;
}

// Actions run from 0 to 75, so 76 is the first code past the end. 0x10000 + 76 becomes 76 when cut
// to 16 bits and must fail the same way.
TEST(Registry, LookupOfACodeNotDeclaredGivesNull) {
    // The walk stops at the block's end instead of reading past it.
    for (int code : {76, 1000, -1, 0x10000 + 76})
        EXPECT_EQ(callExport("GetActionInfos", nullptr, code), 0u) << code;
    EXPECT_EQ(callExport("GetExpressionInfos", nullptr, 36), 0u);
    // Codes are compared as 16-bit values.
    EXPECT_EQ(recordAt("GetActionInfos", 0x10000 + 7)[2], 7);
}

TEST(Registry, RunObjectInfoIsFilledByteForByte) {
    uint8_t bytes[40];
    // The fill makes bytes that the call leaves alone recognisable afterwards.
    std::memset(bytes, 0xAB, sizeof bytes);
    EXPECT_EQ(callExport("GetRunObjectInfos", nullptr, bytes), 1u);
    auto u16 = [&](int at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); };
    auto u32 = [&](int at) { return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16); };
    EXPECT_NE(u32(0), 0u);
    EXPECT_NE(u32(4), 0u);
    EXPECT_NE(u32(8), 0u);
    // The three counts are 8 conditions, 76 actions and 36 expressions. They must grow along with
    // the declared records.
    EXPECT_EQ(u16(12), 8);
    EXPECT_EQ(u16(14), 76);
    EXPECT_EQ(u16(16), 36);
    EXPECT_EQ(u16(18), 58);
    EXPECT_EQ(u32(20), 256u);
    EXPECT_EQ(bytes[24], 100);
    EXPECT_EQ(bytes[25], 0xAB) << "byte 25 is never written";
    EXPECT_EQ(u16(26), 0);
    // Stored low byte first, so the bytes in memory are 0x50, 0x53, 0x45, 0x4B.
    EXPECT_EQ(u32(28), 0x4B455350u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 28), 4), "PSEK");
    EXPECT_EQ(u16(32), 1);
    // The field at 32 is two bytes wide; a four-byte write would have replaced this fill.
    EXPECT_EQ(bytes[34], 0xAB);
}

TEST(Registry, GetInfosAnswersEachCode) {
    // Codes without an answer of their own, such as 9 and -1, give 0.
    const std::vector<std::pair<int, uint32_t>> cases = {
        {0, 768}, {1, 0}, {2, 256}, {3, 0}, {4, 0}, {5, 0}, {6, 2}, {7, 251}, {8, 1}, {9, 0}, {-1, 0}};
    for (auto [code, value] : cases) EXPECT_EQ(callExport("GetInfos", code), value) << code;
    EXPECT_EQ(callExport("Initialize", nullptr, 0), 0u);
    EXPECT_EQ(callExport("Free", nullptr), 0u);
}

TEST(Registry, ExpressionParameterNamesAreCopiedWithTheirTerminator) {
    struct Case {
        int code, index;
        std::string name;
    };
    for (const Case& c : std::vector<Case>{{19, 0, "Property name"},
                                           {23, 1, "Sub-layer index"},
                                           {12, 2, "Tile Y"}}) {
        char buffer[32];
        // With no zero byte in the buffer beforehand, a name copied without its terminator would
        // run on into the x characters.
        std::memset(buffer, 'x', sizeof buffer);
        callExport("GetExpressionParam", nullptr, c.code, c.index, buffer, 0);
        EXPECT_EQ(std::string(buffer), c.name);
    }
    char untouched[8] = "keep";
    // Covers codes outside the table and indexes outside a code's parameters. Nothing is written
    // then, not even a terminator, so the caller's text stays.
    for (auto [code, index] : std::vector<std::pair<int, int>>{{15, 0}, {36, 0}, {-1, 0}, {19, 1}, {19, -1}}) {
        callExport("GetExpressionParam", nullptr, code, index, untouched, 0);
        EXPECT_STREQ(untouched, "keep") << code << "/" << index;
    }
}

// The loops use the counts in the same record, so a routine added without raising its count is not
// covered here.
TEST(Registry, EveryRoutineArrayEntryIsSet) {
    SimHost host;
    const RunObjectInfo& info = host.info();
    for (int i = 0; i < info.actionCount; ++i) EXPECT_NE(info.actionRoutines[i], nullptr) << i;
    for (int i = 0; i < info.conditionCount; ++i) EXPECT_NE(info.conditionRoutines[i], nullptr) << i;
    for (int i = 0; i < info.expressionCount; ++i) EXPECT_NE(info.expressionRoutines[i], nullptr) << i;
}

}  // namespace
}  // namespace kesp::test
