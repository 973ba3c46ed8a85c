// Reading numbers from property texts and formatting them into the 32-byte work buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "model/number_text.h"

namespace kesp {
namespace {

TEST(NumberText, DecimalIntegersSkipSpaceTakeASignAndSaturate) {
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
    EXPECT_TRUE(std::signbit(parseLeadingFloat("-1e-99")));
}

TEST(NumberText, FormattedNumbersNeverPassThirtyOneCharacters) {
    NumberText out;
    formatInt(INT32_MIN, out);
    EXPECT_STREQ(out.text, "-2147483648");
    formatFloat(0.1f, out);
    EXPECT_STREQ(out.text, "0.100000");
    for (float f = 1.0f; !std::isinf(f); f *= 7.0f) {
        for (float v : {f, -f}) {
            std::memset(out.text, 'X', sizeof out.text);
            formatFloat(v, out);
            const size_t length = std::strlen(out.text);
            ASSERT_LT(length, sizeof out.text);
            // "%f" keeps the whole value; "%e" keeps seven significant digits.
            const double read = std::strtod(out.text, nullptr);
            EXPECT_NEAR(read, v, std::fabs(v) * 1e-6) << out.text;
            if (out.text[length - 4] != 'e') {
                EXPECT_EQ(read, static_cast<double>(v)) << out.text;
            }
        }
    }
}

}  // namespace
}  // namespace kesp
