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
//
// The value is the correctly rounded double of all the digits written,
// however many there are: a digit beyond the 24th can decide a rounding
// (a text of 31 characters holds up to 31), and it is never dropped. A
// conversion that ignored the digits past the 24th would still read every
// number a user types the same; taking every one costs nothing here, since
// such texts go to std::from_chars whole, and it gives the one answer that
// the digits mean. The fuzz target holds the parser to this promise.
DecimalPrefix ConvertDecimalPrefix(std::string_view text);
