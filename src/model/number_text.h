#pragma once
// Numbers read from and written to 8-bit text, independent of the C locale and of the C
// runtime's number routines, whose exact forms would bring a large part of the runtime into
// the library: decimal text is read by the fast_float library, correctly rounded, and a
// float's exact value written here.
#include <cstddef>
#include <cstdint>

namespace kesp {

// Leading white space skipped, an optional sign, then decimal digits up to the first other
// character; 0 when there are none. Values beyond the signed 32-bit range saturate.
int32_t parseDecimalInt(const char* text);

// Leading white space skipped, then the longest leading part that forms a decimal number,
// with optional fraction and exponent; 0.0 when there is none. Rounded to the nearest
// single; magnitudes beyond the single range give an infinity or zero.
float parseLeadingFloat(const char* text);

// A formatted number: at most 31 characters and the terminator.
constexpr size_t kNumberTextSize = 32;
struct NumberText {
    char text[kNumberTextSize];
};

void formatInt(int32_t value, NumberText& out);  // as "%d" writes it
// As "%f" writes the value widened to double (its exact value rounded to six decimals, ties
// to even; "nan" and "inf" with their sign); a value whose "%f" text would not fit (magnitude
// about 1e24 and above) is written as "%e" writes it instead, which always fits.
void formatFloat(float value, NumberText& out);

}  // namespace kesp
