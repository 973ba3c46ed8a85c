#include "model/number_text.h"

#include <cstring>
#include <limits>

#include "fast_float.h"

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

// The decimal digits of a whole number below 2^128, significand x 2^shift, most significant
// first, in base-10^9 steps over 32-bit words; their count.
constexpr size_t kMaxWholeDigits = 40;
size_t wholeNumberDigits(uint32_t significand, int shift, char (&digits)[kMaxWholeDigits]) {
    uint32_t words[5] = {};  // least significant first
    const int word = shift / 32, bit = shift % 32;
    words[word] = significand << bit;
    if (bit != 0) words[word + 1] = static_cast<uint32_t>(uint64_t{significand} >> (32 - bit));
    char reversed[kMaxWholeDigits + 9];
    size_t count = 0;
    int top = word + 1;
    do {
        uint64_t remainder = 0;
        for (int i = top; i >= 0; --i) {
            const uint64_t part = (remainder << 32) | words[i];
            words[i] = static_cast<uint32_t>(part / 1000000000u);
            remainder = part % 1000000000u;
        }
        while (top > 0 && words[top] == 0) --top;
        const bool last = top == 0 && words[0] == 0;
        for (int d = 0; d < 9 && (!last || remainder != 0 || d == 0); ++d) {
            reversed[count++] = static_cast<char>('0' + remainder % 10);
            remainder /= 10;
        }
        if (last) break;
    } while (true);
    for (size_t i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
    return count;
}

// "%e" of a whole number given by its digits: seven significant digits, rounded to the
// nearest, ties to even, and a signed exponent of at least two digits.
void writeScientific(const char* digits, size_t count, char* at) {
    char kept[7];
    for (size_t i = 0; i < 7; ++i) kept[i] = i < count ? digits[i] : '0';
    int exponent = static_cast<int>(count) - 1;
    if (count > 7) {
        const char next = digits[7];
        bool restZero = true;
        for (size_t i = 8; i < count; ++i) restZero = restZero && digits[i] == '0';
        const bool up = next > '5' || (next == '5' && (!restZero || (kept[6] - '0') % 2 == 1));
        if (up) {
            size_t i = 7;
            while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
            if (i == 0) {
                kept[0] = '1';
                ++exponent;
            } else {
                ++kept[i - 1];
            }
        }
    }
    *at++ = kept[0];
    *at++ = '.';
    std::memcpy(at, kept + 1, 6);
    at += 6;
    *at++ = 'e';
    *at++ = '+';
    if (exponent >= 100) *at++ = static_cast<char>('0' + exponent / 100);
    *at++ = static_cast<char>('0' + exponent / 10 % 10);
    *at++ = static_cast<char>('0' + exponent % 10);
    *at = '\0';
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
    const auto result = fast_float::from_chars(p, extent.end, value, fast_float::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        value = extent.atLeastOne ? std::numeric_limits<float>::infinity() : 0.0f;
    return negative ? -value : value;
}

void formatInt(int32_t value, NumberText& out) {
    char* at = out.text;
    uint32_t magnitude = static_cast<uint32_t>(value);
    if (value < 0) {
        *at++ = '-';
        magnitude = 0u - magnitude;
    }
    char digits[10];
    size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count != 0) *at++ = digits[--count];
    *at = '\0';
}

void formatFloat(float value, NumberText& out) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char* at = out.text;
    if (bits >> 31) *at++ = '-';
    const uint32_t exponentBits = (bits >> 23) & 0xFF, fractionBits = bits & 0x7FFFFF;
    if (exponentBits == 0xFF) {
        std::memcpy(at, fractionBits ? "nan" : "inf", 4);
        return;
    }
    // The value is significand x 2^exponent, exactly.
    const uint32_t significand = exponentBits ? fractionBits | 0x800000 : fractionBits;
    const int exponent = exponentBits ? static_cast<int>(exponentBits) - 150 : -149;
    char whole[kMaxWholeDigits];
    size_t wholeDigits;
    uint32_t millionths = 0;
    if (exponent >= 0) {
        wholeDigits = wholeNumberDigits(significand, exponent, whole);
    } else {
        const int shift = -exponent;
        const uint64_t integer = shift < 32 ? significand >> shift : 0;
        wholeDigits = wholeNumberDigits(static_cast<uint32_t>(integer), 0, whole);
        // Six decimals of the fraction, rounded to the nearest, ties to even, as "%f" rounds.
        const uint64_t fraction = shift < 32 ? significand - (integer << shift) : significand;
        const uint64_t scaled = fraction * 1000000u;  // below 2^44
        if (shift < 64) {
            millionths = static_cast<uint32_t>(scaled >> shift);
            const uint64_t rest = scaled - (uint64_t{millionths} << shift), half = uint64_t{1} << (shift - 1);
            if (rest > half || (rest == half && (millionths & 1))) ++millionths;
        }
        if (millionths == 1000000) {
            millionths = 0;
            wholeDigits = wholeNumberDigits(static_cast<uint32_t>(integer + 1), 0, whole);
        }
    }
    const size_t signLength = static_cast<size_t>(at - out.text);
    if (signLength + wholeDigits + 7 < sizeof out.text) {
        std::memcpy(at, whole, wholeDigits);
        at += wholeDigits;
        *at++ = '.';
        for (uint32_t unit = 100000; unit != 0; unit /= 10) *at++ = static_cast<char>('0' + millionths / unit % 10);
        *at = '\0';
        return;
    }
    writeScientific(whole, wholeDigits, at);
}

}  // namespace kesp
