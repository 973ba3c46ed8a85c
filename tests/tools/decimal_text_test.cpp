// The tool's decimal text of floats and doubles against the C++ library's own std::to_chars and
// std::from_chars: the same text written, the same end, error and bits read, for edge values,
// the texts at the edges of the grammar and of rounding, and millions of random values.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "decimal_text.h"

namespace kesp::test {
namespace {

using kesp::tool::readDecimal;
using kesp::tool::shortestText;

template <typename T>
std::string bitsOf(T value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(bits));
    return text;
}

// Differences found, the first few of them described.
struct Mismatches {
    size_t count = 0;
    std::vector<std::string> first;
    void add(const std::string& what) {
        if (count++ < 8) first.push_back(what);
    }
};

void expectNone(const Mismatches& m, size_t cases) {
    std::string listed;
    for (const std::string& s : m.first) listed += "\n  " + s;
    EXPECT_EQ(m.count, 0u) << "of " << cases << " cases:" << listed;
}

template <typename T>
void compareWriting(T value, Mismatches& m) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    const std::string written = shortestText(value);
    const size_t length = static_cast<size_t>(result.ptr - text);
    if (written.size() != length || std::memcmp(written.data(), text, length) != 0)
        m.add(bitsOf(value) + ": \"" + written + "\", to_chars \"" + std::string(text, result.ptr) + "\"");
}

template <typename T>
void compareReading(const std::string& text, Mismatches& m) {
    const char* first = text.data();
    const char* last = first + text.size();
    T ours = T(-7), theirs = T(-7);  // left as they are on failure
    const auto a = readDecimal(first, last, ours);
    const auto b = std::from_chars(first, last, theirs);
    if (a.ptr != b.ptr || a.ec != b.ec || std::memcmp(&ours, &theirs, sizeof(T)) != 0)
        m.add(std::string(sizeof(T) == 4 ? "float" : "double") + " \"" + text + "\": end " +
              std::to_string(a.ptr - first) + " error " + std::to_string(static_cast<int>(a.ec)) + " " +
              bitsOf(ours) + ", from_chars end " + std::to_string(b.ptr - first) + " error " +
              std::to_string(static_cast<int>(b.ec)) + " " + bitsOf(theirs));
}

// The exact decimal text of a value that a long double holds, and the texts just below and just
// above it: cut short, and with a 1 past its last digit. A float's midpoints have fewer than 120
// significant digits, a double's fewer than 800.
std::vector<std::string> exactAndAround(long double value, int precision) {
    std::vector<char> text(precision + 16);
    std::snprintf(text.data(), text.size(), "%.*Le", precision, value);
    const std::string printed = text.data();
    const size_t e = printed.find('e');
    const std::string exponent = printed.substr(e);
    const std::string digits = printed.substr(0, printed.find_last_not_of('0', e - 1) + 1);
    return {digits + exponent, digits + "0001" + exponent, digits.substr(0, 24) + exponent};
}

// Edge values of a type: zeros, the smallest and largest denormals and normals, every power of
// two and of ten in range and their neighbours, the values where fixed and scientific meet,
// infinities and NaNs.
template <typename T>
std::vector<T> edgeValues() {
    using L = std::numeric_limits<T>;
    std::vector<T> values = {T(0), -T(0), L::denorm_min(), L::min() - L::denorm_min(), L::min(), L::max(),
                             L::infinity(), -L::infinity(), L::quiet_NaN(), -L::quiet_NaN(), T(1), T(0.1),
                             T(1e-5), T(1e-4), T(0.001), T(123456792.0), T(16777216.0), T(9007199254740993.0),
                             T(123456789012345678.0), T(0.3), T(2.0 / 3.0), T(1.5e-7), T(1e30)};
    for (int e = L::min_exponent - L::digits; e < L::max_exponent; ++e) values.push_back(std::ldexp(T(1), e));
    for (int e = L::min_exponent10 - L::digits10; e <= L::max_exponent10; ++e) {
        const T power = std::pow(T(10), T(e));
        values.push_back(power);
        values.push_back(std::nextafter(power, T(0)));
        values.push_back(std::nextafter(power, L::infinity()));
        for (T digits : {T(1.5), T(12.5), T(123.25), T(9.875)}) values.push_back(digits * power);
    }
    const size_t count = values.size();
    for (size_t i = 0; i < count; ++i) values.push_back(-values[i]);
    return values;
}

template <typename T>
void writesEdgeValuesAsToChars() {
    Mismatches m;
    const std::vector<T> values = edgeValues<T>();
    for (T value : values) compareWriting(value, m);
    expectNone(m, values.size());
}

TEST(DecimalText, WritesEdgeValuesAsToChars) {
    writesEdgeValuesAsToChars<float>();
    writesEdgeValuesAsToChars<double>();
}

TEST(DecimalText, WritesRandomValuesAsToChars) {
    std::mt19937_64 random(20240611);
    Mismatches floats, doubles;
    constexpr int kFloats = 1000000, kDoubles = 500000;
    for (int i = 0; i < kFloats; ++i) {
        const uint32_t bits = static_cast<uint32_t>(random());
        float value;
        std::memcpy(&value, &bits, sizeof value);
        compareWriting(value, floats);
    }
    for (int i = 0; i < kDoubles; ++i) {
        const uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        compareWriting(value, doubles);
    }
    expectNone(floats, kFloats);
    expectNone(doubles, kDoubles);
}

// Texts read as floats and as doubles, both ways.
struct Reading {
    Mismatches floats, doubles;
    size_t cases = 0;
    void operator()(const std::string& text) {
        compareReading<float>(text, floats);
        compareReading<double>(text, doubles);
        ++cases;
    }
    void expectSame() const {
        expectNone(floats, cases);
        expectNone(doubles, cases);
    }
};

// Halfway between a value and the next one up, which a long double holds exactly.
template <typename T>
long double midpointAbove(T value) {
    return (static_cast<long double>(value) + std::nextafter(value, std::numeric_limits<T>::max())) / 2;
}

// Halfway between the largest value and the next one there would be, where reading overflows.
template <typename T>
long double midpointAboveLargest() {
    const T largest = std::numeric_limits<T>::max();
    return largest + (static_cast<long double>(largest) - std::nextafter(largest, T(0))) / 2;
}

TEST(DecimalText, ReadsEdgeTextsAsFromChars) {
    std::vector<std::string> texts = {
        "", "-", "+1", "-+1", "--1", " 1", "1 ", "0x10", "0X1p3", "1e", "1e+", "1e-", "1E5", "1e+5", "1e-5", "1.",
        ".5", "-.5e-3", ".", ".e5", "e5", "00.1", "-0", "0", "-0.0e5", "1_0", "1,5", "1x", "1e5x", "1.5.5", "1ee5",
        "inf", "INF", "-inf", "Infinity", "InFiNiTy", "infinit", "infx", "in", "nan", "NAN", "-nan", "nan(abc)",
        "nan(", "nan()", "nan(a_1)", "nan(a-b)", "-NaN(0x5)", "nani", "na", "1e400", "-1e400", "1e-400", "1e39",
        "1e-40", "1e-45", "1e-46", "1e-50", "-1e-50", "7e-46", "1e309", "1e-320", "1e-330", "3.4028235e38",
        "3.4028236e38", "1.7976931348623157e308", "1.7976931348623159e308", "0e999999999999", "1e-999999999999",
        "1e99999999999999999999999", "0.000000000000000000000000000000000000000000000000001e50",
        "123456789012345678901234567890", "0.1000000000000000055511151231257827021181583404541015625"};
    // Halfway to zero from the smallest denormal, and halfway to the overflow from the largest
    // value, with the texts just below and just above each.
    for (const long double value : {midpointAbove(0.0f), midpointAbove(0.0), midpointAboveLargest<float>(),
                                    midpointAboveLargest<double>()})
        for (const std::string& t : exactAndAround(value, 800)) texts.push_back(t);
    Reading read;
    for (const std::string& text : texts) {
        read(text);
        read("-" + text);
    }
    read.expectSame();
}

TEST(DecimalText, ReadsRandomTextsAsFromChars) {
    static_assert(std::numeric_limits<long double>::digits >= 64, "a double's midpoints are long doubles");
    std::mt19937_64 random(7031);
    Reading read;
    // Random values at every precision, in both notations, and as written.
    char text[64];
    for (int i = 0; i < 100000; ++i) {
        const uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        const int precision = static_cast<int>(random() % 20);
        std::snprintf(text, sizeof text, i % 2 ? "%.*e" : "%.*g", precision, value);
        read(text);
        read(shortestText(value));
        float single;
        std::memcpy(&single, &bits, sizeof single);
        std::snprintf(text, sizeof text, i % 2 ? "%.*e" : "%.*f", precision, static_cast<double>(single));
        read(text);
        read(shortestText(single));
    }
    // Exactly halfway between neighbouring values, and just either side: rounding to even.
    for (int i = 0; i < 5000; ++i) {
        const uint64_t bits = random();
        float single;
        std::memcpy(&single, &bits, sizeof single);
        single = std::fabs(single);
        if (single < std::numeric_limits<float>::max())  // false for NaN too
            for (const std::string& t : exactAndAround(midpointAbove(single), 120)) read(t);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        value = std::fabs(value);
        if (value < std::numeric_limits<double>::max())
            for (const std::string& t : exactAndAround(midpointAbove(value), 800)) read(t);
    }
    // Text made of the grammar's pieces in random order.
    const char* const pieces[] = {"-",   "+",   ".",        "e",   "E",    "0",   "1",        "9",     "123",
                                  "inf", "INF", "inity",    "nan", "NaN",  "(",   ")",        "a_1",   "x",
                                  " ",   "0x",  "infinity", "00",  "e-",   "e+5", "nan(a)",   "45e-3", ""};
    for (int i = 0; i < 100000; ++i) {
        std::string t;
        for (int n = 1 + static_cast<int>(random() % 5); n > 0; --n) t += pieces[random() % std::size(pieces)];
        read(t);
    }
    read.expectSame();
}

}  // namespace
}  // namespace kesp::test
