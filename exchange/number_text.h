#pragma once

// How the number boxes read and write numbers: parsing a box's text, narrowing
// to the 32-bit value, the value's range, display formatting and the range
// message.

#include <bit>
#include <cfloat>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A number text read from a box holds at most this many characters; the
// caller cuts longer texts before parsing.
inline constexpr int NUMBER_TEXT_MAX = 31;

// Significant digits shown for the 32-bit value and for the 64-bit result.
inline constexpr int VALUE_PRECISION = FLT_DIG;
inline constexpr int RESULT_PRECISION = DBL_DIG;
static_assert(VALUE_PRECISION == 6 && RESULT_PRECISION == 15);

// The value range, both bounds included: the floats nearest 1e-12 and 1e12.
inline constexpr float VALUE_RANGE_MIN = std::bit_cast<float>(std::uint32_t{0x2B8CBCCC});
inline constexpr float VALUE_RANGE_MAX = std::bit_cast<float>(std::uint32_t{0x5368D4A5});

// The number of a whole text, with blanks (spaces, tabs) allowed around it, or
// nothing when the text is not a number. A zero counts only when it is spelled
// with a leading digit 0.
std::optional<double> ParseNumberText(std::string_view text);

// IEEE conversion to the value's type, rounding to nearest, ties to even.
float NarrowToFloat(double value);

bool IsValueInRange(float value);

// The display text of a number with `precision` significant digits, in the
// general form with a three-digit exponent ("1.23457e+006").
std::string FormatNumberText(double value, int precision);

// "Please enter a number between 1e-012 and 1e+012."
std::string BuildRangeMessage();
