// Reading numbers from property texts and formatting them into the 32-byte work buffer.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "model/number_text.h"

namespace kesp {
namespace {

// Checks the reading of numbers from text and the writing of numbers into a fixed buffer. Tables
// of hand-picked texts pin down the edge cases of reading. Broader tests then run thousands of
// generated floats and digit strings through the functions and compare the results with snprintf
// and strtof. The generated values come from fixed seeds, so a failing case comes back on the next
// run.
TEST(NumberText, DecimalIntegersSkipSpaceTakeASignAndSaturate) {
    // Reading stops at the first character that does not fit: "- 5" gives 0 because a space
    // follows the sign, and "1e3" gives 1. Leading zeros do not count towards overflow, while
    // 2147483648, one above INT32_MAX, is held at INT32_MAX.
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {" \t\n\v\f\r17", 17}, {"+8", 8},   {"-0", 0},  {"- 5", 0},   {"--5", 0},   {"", 0},
        {"12.9", 12},          {"007", 7},  {"1e3", 1}, {"2147483648", INT32_MAX},
        {"-2147483649", INT32_MIN},         {"000000000000002147483647", INT32_MAX},
        {"123456789012345678901234567890", INT32_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(parseDecimalInt(c.text), c.value) << c.text;
}

TEST(NumberText, FloatsTakeTheLongestLeadingNumber) {
    const float inf = std::numeric_limits<float>::infinity();
    // An exponent counts only when it has digits, so "3e+" is 3, and an exponent without a number
    // before it, as in "-.e1", gives 0. The value 3.4028236e38 lies past the midpoint between the
    // largest float and 2^128 and so becomes infinity, while 3.4028234e38 rounds to the largest
    // float.
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"\n 2.5kg", 2.5f}, {"5.", 5.0f},  {".25", 0.25f}, {".", 0.0f},  {"-.e1", 0.0f},
        {"3e", 3.0f},       {"3e+", 3.0f}, {"3e-2x", 0.03f}, {"1E2", 100.0f}, {"0.1", 0.1f},
        {"nan", 0.0f},      {"0x10", 0.0f},  {"1e99999999999", inf}, {"-1e99999999999", -inf},
        {"1e-99999999999", 0.0f}, {"0e99999999999", 0.0f}, {"1e-45", 1e-45f},
        {"3.4028236e38", inf}, {"3.4028234e38", std::numeric_limits<float>::max()},
        {"0.000000000000000000000000000000000000000000000000001e60", 1e9f},
        {"1000000000000000000000000000000000000000000000000000e-60", 1e-9f},
    };
    for (const auto& c : cases) EXPECT_EQ(parseLeadingFloat(c.text), c.value) << c.text;
    // The table's comparison takes 0.0 and -0.0 as equal, so the sign of an underflowed negative
    // number needs its own check.
    EXPECT_TRUE(std::signbit(parseLeadingFloat("-1e-99")));
}

TEST(NumberText, FormattedNumbersNeverPassThirtyOneCharacters) {
    NumberText out;
    formatInt(INT32_MIN, out);
    EXPECT_STREQ(out.text, "-2147483648");
    formatFloat(0.1f, out);
    EXPECT_STREQ(out.text, "0.100000");
    // Powers of 7 from 1 until the float overflows, so the walk passes from lengths that "%f" can
    // hold to those that need "%e".
    for (float f = 1.0f; !std::isinf(f); f *= 7.0f) {
        for (float v : {f, -f}) {
            // Old bytes that are not zero keep a missing terminator from going unnoticed.
            std::memset(out.text, 'X', sizeof out.text);
            formatFloat(v, out);
            const size_t length = std::strlen(out.text);
            ASSERT_LT(length, sizeof out.text);
            // "%f" keeps the whole value; "%e" keeps seven significant digits.
            const double read = std::strtod(out.text, nullptr);
            // Seven significant digits are off by at most 5e-7 of the value, which is inside this
            // tolerance.
            EXPECT_NEAR(read, v, std::fabs(v) * 1e-6) << out.text;
            // A text such as "1.234568e+30" has its 'e' fourth from the end, where a "%f" text has
            // a decimal. The values here are whole numbers, so "%f" must give them back exactly.
            if (out.text[length - 4] != 'e') {
                EXPECT_EQ(read, static_cast<double>(v)) << out.text;
            }
        }
    }
}

// A float of every kind: random bit patterns of every exponent, and the edges.
std::vector<float> floatsOfEveryKind() {
    std::vector<float> floats;
    uint32_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1664525u + 1013904223u;
        float f;
        std::memcpy(&f, &state, sizeof f);
        floats.push_back(f);
    }
    // Both zeros, the smallest and largest subnormals, the smallest normal, the largest finite
    // value, both infinities and three NaN patterns.
    for (const uint32_t bits : {0x00000000u, 0x80000000u, 0x00000001u, 0x007FFFFFu, 0x00800000u, 0x7F7FFFFFu,
                                0x7F800000u, 0xFF800000u, 0x7FC00000u, 0xFFC00001u, 0x7F800001u})
        floats.push_back(std::bit_cast<float>(bits));
    // Values near a rounding or length limit. 0.0078125 is exact in binary and lies midway between
    // two six-decimal texts; 1e23 takes 31 characters with "%f", but its negative takes 32 and
    // must switch to "%e".
    for (const float f : {0.0078125f, 0.5f, 1.5f, 2.5e-7f, 5e-7f, 999999.9999995f, 0.9999995f, 1e23f, 9.999999e23f,
                          1e24f, 1.0000001e24f, 3.4028234e38f, 123456789.0f, 4294967296.0f, 0.1f, 16777217.0f})
        for (const float v : {f, -f, std::nextafter(f, 0.0f), std::nextafter(f, INFINITY)}) floats.push_back(v);
    return floats;
}

// The texts are those of the C library's own "%f" and "%e".
TEST(NumberText, FloatsAreWrittenAsPrintfWritesThem) {
    for (const float f : floatsOfEveryKind()) {
        NumberText out;
        formatFloat(f, out);
        char expected[64];
        // snprintf returns the length without the terminator, so a length equal to the buffer size
        // already does not fit.
        if (std::snprintf(expected, sizeof expected, "%f", static_cast<double>(f)) >= static_cast<int>(kNumberTextSize))
            std::snprintf(expected, sizeof expected, "%e", static_cast<double>(f));
        // The bit pattern names the failing float even where its text would not, as with a NaN.
        ASSERT_STREQ(out.text, expected) << std::bit_cast<uint32_t>(f);
    }
    for (const int32_t i : {0, 7, -7, 10, 999999999, 1000000000, INT32_MAX, INT32_MIN + 1}) {
        NumberText out;
        formatInt(i, out);
        EXPECT_EQ(out.text, std::to_string(i));
    }
}

// Read as the C library's strtof reads them, correctly rounded, however many digits.
TEST(NumberText, FloatsAreReadCorrectlyRounded) {
    uint32_t state = 777;
    const auto next = [&](uint32_t bound) {
        state = state * 1664525u + 1013904223u;
        // The low bits of this kind of generator repeat after short cycles, so they are dropped.
        return (state >> 8) % bound;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const uint32_t whole = next(30), fraction = next(30);
        for (uint32_t d = 0; d < whole; ++d) text += static_cast<char>('0' + next(10));
        if (fraction != 0 || whole == 0) text += '.';
        // The second condition forces a digit after a lone point: with whole and fraction both 0,
        // the text grows from "." to something like ".4" and the loop ends.
        for (uint32_t d = 0; d < fraction || text == "."; ++d) text += static_cast<char>('0' + next(10));
        // Exponents run from -60 to 39, enough to underflow to zero and overflow to infinity.
        if (next(2)) text += "e" + std::to_string(static_cast<int>(next(100)) - 60);
        ASSERT_EQ(std::bit_cast<uint32_t>(parseLeadingFloat(text.c_str())),
                  std::bit_cast<uint32_t>(std::strtof(text.c_str(), nullptr)))
            << text;
    }
}

}  // namespace
}  // namespace kesp
