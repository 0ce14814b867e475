#pragma once

#include <cstddef>
#include <string_view>

struct DecimalPrefix {
    double value;
    std::size_t length; // characters consumed, leading white space included
};

// Reads the longest leading decimal number of `text`: white space, an optional
// sign, digits with an optional point, and an optional exponent introduced by
// e, E, d or D. Without a mantissa digit nothing is consumed and the value is
// 0. A magnitude that rounds to 2^1024 or more becomes an infinity; one that
// rounds below the smallest normal double becomes positive zero.
DecimalPrefix ConvertDecimalPrefix(std::string_view text);
