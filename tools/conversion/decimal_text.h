#pragma once
// Decimal text of floats and doubles, written and read alike in every build of kesp-map.
// The tool writes and reads numbers as GCC's std::to_chars and std::from_chars do; the C++
// library of the JavaScript build has neither for floating point. These functions give the
// same text and the same values from the C library's printf and strtod, and every build uses
// them, so that one rule holds for all.
#include <charconv>
#include <string>

namespace kesp::tool {

// The shortest decimal text that reads back as the value, as std::to_chars(first, last, value)
// writes it: the fewest significant digits that read back as the value, the ones nearest to it
// among those, in fixed or in scientific notation, whichever is shorter, fixed on a tie.
// Scientific as printf's "%e" writes it ("1e+30", "1.5e-07"); an integer in fixed notation is
// written exactly ("123456792", not "123456790"). "-0", "inf", "-inf", "nan", "-nan".
std::string shortestText(float value);
std::string shortestText(double value);

// The number at the start of [first, last), as std::from_chars(first, last, value) reads it in
// the general format: an optional '-', then decimal digits with an optional point and exponent,
// "inf", "infinity", "nan" or "nan(letters, digits, '_')" in any case. No white space, no '+',
// no hexadecimal. Gives the end of the number; invalid_argument, at first, without a number;
// result_out_of_range when it is too large, or too small to be other than zero. The value is
// set only on success; a NaN read is the quiet NaN with the sign written.
std::from_chars_result readDecimal(const char* first, const char* last, float& value);
std::from_chars_result readDecimal(const char* first, const char* last, double& value);

}  // namespace kesp::tool
