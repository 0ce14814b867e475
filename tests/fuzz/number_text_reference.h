#pragma once

// A second reading of number texts, written apart from the parser so that
// the fuzzer can compare the two: the grammar is taken apart into plain digit
// strings, the digits are rounded by the C library's strtod, and the limits
// of the normal range are judged on the exact decimal digits. Slow and
// simple on purpose.

#include "tests/exchange/exact_decimal.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

struct ReferencePrefix {
    double value = 0;
    std::size_t length = 0; // characters consumed, leading white space included
};

namespace reference_detail {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Past this, an exponent only says "far too large" or "far too small".
constexpr std::int64_t kExponentCap = 1'000'000'000;

// The nonzero number 0.digits × 10^exponent, digits without leading or
// trailing zeros.
struct Decimal {
    std::string digits;
    std::int64_t exponent = 0;
};

// Whether the number lies below (2^54 - 1) × 2^-1076, the halfway point
// between the smallest normal double and the 53-bit number under it. Below
// it, rounding to 53 bits with an unbounded exponent stays under 2^-1022; at
// the halfway point itself the tie goes to the even 2^-1022.
inline bool IsBelowNormalRange(const Decimal& number)
{
    static const ExactDecimal limit = ExpandExactly((std::uint64_t{1} << 54) - 1, -1076);
    const std::int64_t limitExponent = limit.exponent + 1; // as 0.digits × 10^e
    if (number.exponent != limitExponent)
        return number.exponent < limitExponent;
    return number.digits < limit.digits; // both without trailing zeros
}

// The magnitude rounded to a double with the rules' limits: infinity from
// 2^1024 on, zero below the normal range.
inline double RoundMagnitude(const Decimal& number)
{
    // 0.1 × 10^310 is past the largest double, and 10^-308 is below the
    // smallest normal one; between them strtod decides.
    if (number.exponent > 309)
        return std::numeric_limits<double>::infinity();
    if (IsBelowNormalRange(number))
        return 0.0;
    const std::string text = "0." + number.digits + "e" + std::to_string(number.exponent);
    // glibc's strtod rounds correctly, and gives HUGE_VAL (infinity) past the
    // largest double. Its subnormal grid does not matter here: anything left
    // rounds to 2^-1022 or more either way.
    return std::strtod(text.c_str(), nullptr);
}

} // namespace reference_detail

// The longest leading decimal number of `text`, after white space: sign,
// digits with an optional point (at least one digit), and an exponent letter
// e, E, d or D that counts only when digits follow it and its sign.
inline ReferencePrefix ReferenceDecimalPrefix(std::string_view text)
{
    using namespace reference_detail;
    std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string_view::npos)
        return {};
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-')
        ++i;
    std::string whole, fraction;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        whole += text[i];
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        for (; j < text.size() && IsDigit(text[j]); ++j)
            fraction += text[j];
        if (!whole.empty() || !fraction.empty())
            i = j;
    }
    if (whole.empty() && fraction.empty())
        return {};

    std::int64_t exponent = 0;
    if (i < text.size() && std::string_view("eEdD").find(text[i]) != std::string_view::npos) {
        std::size_t j = i + 1;
        const bool exponentNegative = j < text.size() && text[j] == '-';
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && IsDigit(text[j])) {
            for (; j < text.size() && IsDigit(text[j]); ++j)
                exponent = std::min(exponent * 10 + (text[j] - '0'), kExponentCap);
            if (exponentNegative)
                exponent = -exponent;
            i = j;
        }
    }

    Decimal number;
    number.digits = whole + fraction;
    const std::size_t first = number.digits.find_first_not_of('0');
    if (first == std::string::npos)
        return {negative ? -0.0 : 0.0, i};
    number.digits.erase(0, first);
    number.digits.erase(number.digits.find_last_not_of('0') + 1);
    number.exponent =
        static_cast<std::int64_t>(whole.size()) - static_cast<std::int64_t>(first) + exponent;
    const double magnitude = RoundMagnitude(number);
    // An underflow is positive zero whatever the sign.
    return {negative && magnitude != 0 ? -magnitude : magnitude, i};
}

// A whole box text: blanks (spaces and tabs) around one number. A zero
// counts only when the text, after its leading blanks, begins with the digit 0.
inline std::optional<double> ReferenceParse(std::string_view text)
{
    const std::size_t start = std::min(text.find_first_not_of(" \t"), text.size());
    const ReferencePrefix number = ReferenceDecimalPrefix(text.substr(start));
    if (number.value == 0 && (start == text.size() || text[start] != '0'))
        return std::nullopt;
    if (text.find_first_not_of(" \t", start + number.length) != std::string_view::npos)
        return std::nullopt;
    return number.value;
}
