#include "decimal_text.h"

#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace kesp::tool {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// ---- Writing ----

// A decimal d1.d2...dn × 10^exponent: n significant digits, as characters.
struct Decimal {
    char digits[24];
    int count;
    int exponent;
};

// The value nearest to a decimal, by the C library's correctly rounded reading. The text has
// no decimal point, so that no locale can change it.
template <typename T>
T readBack(const Decimal& d) {
    char text[48];
    std::memcpy(text, d.digits, d.count);
    text[d.count] = 'e';
    *std::to_chars(text + d.count + 1, text + sizeof text - 1, d.exponent - (d.count - 1)).ptr = '\0';
    if constexpr (sizeof(T) == sizeof(float)) return std::strtof(text, nullptr);
    else return std::strtod(text, nullptr);
}

// The decimal of `precision` significant digits nearest to a positive finite value: printf
// rounds correctly. Only the digits of its text are kept, whatever the decimal point is.
Decimal printedDecimal(double value, int precision) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", precision - 1, value);
    Decimal d{};
    const char* p = text;
    for (; *p != 'e'; ++p)
        if (isDigit(*p)) d.digits[d.count++] = *p;
    d.exponent = std::atoi(p + 1);
    return d;
}

// The next decimal of as many digits above d.
Decimal nextUp(Decimal d) {
    int i = d.count - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
        ++d.digits[i];
    } else {
        d.digits[0] = '1';
        ++d.exponent;
    }
    return d;
}

// The decimal of `precision` digits nearest to the value, from its nearest decimal of more
// digits: rounded where that gives the same, printed again where the digits cut off are a
// half exactly, since the value may then lie either side of the half.
Decimal nearestDecimal(double value, const Decimal& longer, int precision) {
    const char* cut = longer.digits + precision;
    const char* const end = longer.digits + longer.count;
    bool half = *cut == '5';
    for (const char* p = cut + 1; half && p != end; ++p) half = *p == '0';
    if (half) return printedDecimal(value, precision);
    Decimal d = longer;
    d.count = precision;
    return *cut >= '5' ? nextUp(d) : d;
}

// A decimal of `precision` digits that reads back as the value, the nearest one: the nearest
// decimal, or else the one on the value's other side. Only that one can: a value whose
// neighbours are unequally far apart (a power of two) reads back from farther above than below.
template <typename T>
bool decimalOf(T value, const Decimal& longer, int precision, Decimal& out) {
    const Decimal nearest = nearestDecimal(value, longer, precision);
    const T back = readBack<T>(nearest);
    if (back == value) {
        out = nearest;
        return true;
    }
    if (back < value) {
        const Decimal above = nextUp(nearest);
        if (readBack<T>(above) == value) {
            out = above;
            return true;
        }
    }
    return false;
}

// The fewest digits that read back. The nearest decimal of max_digits10 digits always does; a
// decimal that reads back has one of a digit more that does, so fewer digits are tried until
// they no longer read back.
template <typename T>
Decimal shortestDecimal(T value) {
    const Decimal longest = printedDecimal(value, std::numeric_limits<T>::max_digits10);
    Decimal found = longest;
    for (int precision = longest.count - 1; precision >= 1; --precision) {
        Decimal d{};
        if (!decimalOf(value, longest, precision, d)) break;
        found = d;
    }
    while (found.count > 1 && found.digits[found.count - 1] == '0') --found.count;
    return found;
}

template <typename T>
std::string writeShortest(T value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char text[64];  // at most 24: a sign and 17 digits with "0.0000", or "." and "e-308", or 22 digits
    char* out = text;
    if (value < 0) *out++ = '-';
    const T magnitude = std::fabs(value);
    const Decimal d = shortestDecimal(magnitude);
    const int n = d.count, e = d.exponent;

    // The lengths of d.ddde+XX, and of ddd00, ddd.ddd or 0.00ddd.
    const int absExponent = e < 0 ? -e : e;
    const int scientificLength = n + (n > 1 ? 1 : 0) + 2 + (absExponent >= 100 ? 3 : 2);
    const int fixedLength = e >= n - 1 ? e + 1 : e >= 0 ? n + 1 : n + 1 - e;
    if (fixedLength > scientificLength) {
        *out++ = d.digits[0];
        if (n > 1) {
            *out++ = '.';
            out = std::copy(d.digits + 1, d.digits + n, out);
        }
        *out++ = 'e';
        *out++ = e < 0 ? '-' : '+';
        if (absExponent < 10) *out++ = '0';
        out = std::to_chars(out, text + sizeof text, absExponent).ptr;
    } else if (e >= n - 1) {
        // An integer: written exactly, all its digits, as "%.0f" does. Fixed is the shorter only
        // up to a few digits more than max_digits10.
        out += std::snprintf(out, text + sizeof text - out, "%.0f", static_cast<double>(magnitude));
    } else if (e >= 0) {
        out = std::copy(d.digits, d.digits + e + 1, out);
        *out++ = '.';
        out = std::copy(d.digits + e + 1, d.digits + n, out);
    } else {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -e - 1, '0');
        out = std::copy(d.digits, d.digits + n, out);
    }
    return std::string(text, out);
}

// ---- Reading ----

// Whether [p, last) starts with `word`, in any case.
bool startsWith(const char* p, const char* last, const char* word) {
    for (; *word; ++p, ++word)
        if (p == last || lower(*p) != *word) return false;
    return true;
}

const char* skipDigits(const char* p, const char* last) {
    while (p != last && isDigit(*p)) ++p;
    return p;
}

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

template <typename T>
std::from_chars_result readNumber(const char* first, const char* last, T& value) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;

    if (startsWith(p, last, "inf")) {
        p += startsWith(p + 3, last, "inity") ? 8 : 3;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc()};
    }
    if (startsWith(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (isDigit(*q) || isLetter(*q) || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        value = std::copysign(std::numeric_limits<T>::quiet_NaN(), negative ? T(-1) : T(1));
        return {p, std::errc()};
    }

    // Digits, with an optional point among or after them, then an optional exponent.
    const char* const digitsBegin = p;
    p = skipDigits(p, last);
    const char* const integerEnd = p;
    if (p != last && *p == '.') p = skipDigits(p + 1, last);
    const bool anyDigit = integerEnd != digitsBegin || p > integerEnd + 1;
    if (!anyDigit) return {first, std::errc::invalid_argument};
    const char* const digitsEnd = p;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && isDigit(*q)) p = skipDigits(q, last);
    }
    bool nonzero = false;
    for (const char* q = digitsBegin; q != digitsEnd; ++q) nonzero = nonzero || (*q >= '1' && *q <= '9');

    // The text is the C library's grammar too, which reads it correctly rounded in the "C" locale.
    char shortText[64];
    std::string longText;
    const char* text = shortText;
    if (p - first < static_cast<std::ptrdiff_t>(sizeof shortText)) {
        *std::copy(first, p, shortText) = '\0';
    } else {
        longText.assign(first, p);
        text = longText.c_str();
    }
    T number;
    if constexpr (sizeof(T) == sizeof(float)) number = strtof_l(text, nullptr, cLocale());
    else number = strtod_l(text, nullptr, cLocale());
    if (std::isinf(number) || (number == 0 && nonzero)) return {p, std::errc::result_out_of_range};
    value = number;
    return {p, std::errc()};
}

}  // namespace

std::string shortestText(float value) { return writeShortest(value); }
std::string shortestText(double value) { return writeShortest(value); }

std::from_chars_result readDecimal(const char* first, const char* last, float& value) {
    return readNumber(first, last, value);
}
std::from_chars_result readDecimal(const char* first, const char* last, double& value) {
    return readNumber(first, last, value);
}

}  // namespace kesp::tool
