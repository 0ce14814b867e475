#pragma once

// Slow, plain reference for the display rules, independent of the code under
// test: the exact decimal expansion of m × 2^e with a base-10^9 big integer,
// then the two roundings and the layout written out step by step.

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

struct ExactDecimal {
    std::string digits; // all significant digits, no trailing zeros
    int exponent = 0;   // the number is d1.d2d3... × 10^exponent
};

namespace exact_detail {

// Little-endian limbs of 9 decimal digits each.
using BigNumber = std::vector<std::uint32_t>;
constexpr std::uint32_t kLimbBase = 1'000'000'000;

inline void Multiply(BigNumber& number, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : number) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product % kLimbBase);
        carry = product / kLimbBase;
    }
    while (carry != 0) {
        number.push_back(static_cast<std::uint32_t>(carry % kLimbBase));
        carry /= kLimbBase;
    }
}

inline std::string ToDecimal(const BigNumber& number)
{
    std::string text = std::to_string(number.back());
    for (std::size_t i = number.size() - 1; i-- > 0;) {
        const std::string limb = std::to_string(number[i]);
        text += std::string(9 - limb.size(), '0') + limb;
    }
    return text;
}

} // namespace exact_detail

// m × 2^e exactly, for m > 0.
inline ExactDecimal ExpandExactly(std::uint64_t m, int e)
{
    using namespace exact_detail;
    BigNumber number;
    for (std::uint64_t rest = m; rest != 0; rest /= kLimbBase)
        number.push_back(static_cast<std::uint32_t>(rest % kLimbBase));
    // m × 2^e = m × 5^-e × 10^e when e < 0.
    int scale = 0;
    if (e >= 0) {
        for (int left = e; left > 0; left -= 16)
            Multiply(number, std::uint32_t{1} << (left < 16 ? left : 16));
    } else {
        for (int left = -e; left > 0; left -= 13) {
            std::uint32_t power = 1; // at most 5^13, which fits 32 bits
            for (int i = 0; i < left && i < 13; ++i)
                power *= 5;
            Multiply(number, power);
        }
        scale = e;
    }
    ExactDecimal result;
    result.digits = ToDecimal(number);
    result.exponent = static_cast<int>(result.digits.size()) - 1 + scale;
    result.digits.erase(result.digits.find_last_not_of('0') + 1);
    return result;
}

inline ExactDecimal ExpandExactly(double magnitude)
{
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0)
        return ExpandExactly(fraction, -1074);
    return ExpandExactly(fraction | std::uint64_t{1} << 52, biased - 1075);
}

// Keeps `count` digits; a dropped part of half a unit or more rounds up.
inline void RoundHalfUp(ExactDecimal& number, std::size_t count)
{
    if (number.digits.size() <= count)
        return;
    const bool up = number.digits[count] >= '5';
    number.digits.resize(count);
    if (up) {
        std::size_t i = count;
        while (i > 0 && number.digits[i - 1] == '9')
            number.digits[--i] = '0';
        if (i == 0) {
            number.digits.insert(number.digits.begin(), '1');
            number.digits.pop_back();
            ++number.exponent;
        } else {
            ++number.digits[i - 1];
        }
    }
    number.digits.erase(number.digits.find_last_not_of('0') + 1);
}

inline std::string TrimFraction(std::string text)
{
    if (text.find('.') == std::string::npos)
        return text;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// The display text of a finite nonzero double with precision p >= 1.
inline std::string ReferenceFormat(double value, int p)
{
    ExactDecimal number = ExpandExactly(std::fabs(value));
    RoundHalfUp(number, 17);
    RoundHalfUp(number, static_cast<std::size_t>(p));
    std::string digits = number.digits;
    digits.resize(static_cast<std::size_t>(p), '0');
    const int x = number.exponent;
    std::string text;
    if (x < -4 || x >= p) {
        const std::string exponent = std::to_string(std::abs(x));
        text = TrimFraction(digits.substr(0, 1) + "." + digits.substr(1)) + (x < 0 ? "e-" : "e+") +
               std::string(3 - exponent.size(), '0') + exponent;
    } else if (x >= 0) {
        const auto point = static_cast<std::size_t>(x + 1);
        text = TrimFraction(digits.substr(0, point) + "." + digits.substr(point));
    } else {
        text = TrimFraction("0." + std::string(static_cast<std::size_t>(-x - 1), '0') + digits);
    }
    return value < 0 ? "-" + text : text;
}
