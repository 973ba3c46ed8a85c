#include "model/number_text.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace kesp {
namespace {

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* skipSpace(const char* p) {
    while (isSpace(*p)) ++p;
    return p;
}

const char* skipDigits(const char* p) {
    while (isDigit(*p)) ++p;
    return p;
}

// The extent of a decimal number at p (no sign), and on which side of 1.0 its magnitude
// lies, which tells an overflow from an underflow when the single range is exceeded.
struct DecimalExtent {
    const char* end;   // p when there is no number
    bool atLeastOne;   // the value, if not zero, has a magnitude of 1 or more
};

DecimalExtent scanDecimal(const char* p) {
    const char* intEnd = skipDigits(p);
    const char* end = intEnd;
    if (*end == '.') end = skipDigits(end + 1);
    const bool hasDigits = intEnd != p || end > intEnd + 1;
    if (!hasDigits) return {p, false};

    // Decimal exponent of the first significant digit, before the exponent part.
    const char* first = p;
    while (first != end && (*first == '0' || *first == '.')) ++first;
    int64_t position = first < intEnd ? intEnd - first - 1 : -(first - intEnd);

    if (*end == 'e' || *end == 'E') {
        const char* q = end + 1;
        bool negative = false;
        if (*q == '+' || *q == '-') negative = *q++ == '-';
        if (isDigit(*q)) {
            int64_t exponent = 0;
            for (; isDigit(*q); ++q)
                if (exponent < 1000000000) exponent = exponent * 10 + (*q - '0');
            position += negative ? -exponent : exponent;
            end = q;
        }
    }
    return {end, position >= 0};
}

}  // namespace

int32_t parseDecimalInt(const char* text) {
    const char* p = skipSpace(text);
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
    int64_t value = 0;
    for (; isDigit(*p); ++p) {
        value = value * 10 + (*p - '0');
        if (value > limit) value = limit;  // saturate, and keep reading the digits
    }
    return static_cast<int32_t>(negative ? -value : value);
}

float parseLeadingFloat(const char* text) {
    const char* p = skipSpace(text);
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    const DecimalExtent extent = scanDecimal(p);
    if (extent.end == p) return 0.0f;
    float value = 0.0f;
    const auto result = std::from_chars(p, extent.end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        value = extent.atLeastOne ? std::numeric_limits<float>::infinity() : 0.0f;
    return negative ? -value : value;
}

void formatInt(int32_t value, NumberText& out) {
    std::snprintf(out.text, sizeof out.text, "%d", static_cast<int>(value));
}

void formatFloat(float value, NumberText& out) {
    const double widened = value;
    const int length = std::snprintf(out.text, sizeof out.text, "%f", widened);
    if (length < 0 || static_cast<size_t>(length) >= sizeof out.text)
        std::snprintf(out.text, sizeof out.text, "%e", widened);
}

}  // namespace kesp
