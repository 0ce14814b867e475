#pragma once

#include <cstdint>
#include <string_view>

// Whether the decimal number mantissa × 10^exponent lies below 2^-1022 - 2^-1076,
// the point below which its magnitude, rounded to 53 significant bits with an
// unbounded exponent, is smaller than the smallest normal double. The mantissa
// is digits with an optional point and at least one nonzero digit.
bool IsBelowNormalLimit(std::string_view mantissa, std::int64_t exponent);
