// FormatNumberText. Sections: the texts of infinities and NaNs; the 17-digit
// expansion; rounding to the display precision; the layout.

#include "exchange/number_text.h"

#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace {

// --- Infinities and NaNs --------------------------------------------------------

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 51;
constexpr std::uint64_t kPayloadBits = kQuietBit - 1;

std::string_view SpecialValueText(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits & kSignBit) != 0;
    if (std::isinf(value))
        return negative ? "-1.#INF" : "1.#INF";
    if ((bits & kQuietBit) == 0)
        return negative ? "-1.#SNAN" : "1.#SNAN";
    // The processor's own result of an invalid operation.
    if (negative && (bits & kPayloadBits) == 0)
        return "-1.#IND";
    return negative ? "-1.#QNAN" : "1.#QNAN";
}

// --- 17 significant digits -----------------------------------------------------

constexpr int kExpansionDigits = 17;

// d1 d2 ... d[count] × 10^(exponent - count + 1); no trailing zeros.
struct DecimalDigits {
    std::array<char, kExpansionDigits> digits{};
    int count = 0;
    int exponent = 0;
};

void DropTrailingZeros(DecimalDigits& number)
{
    while (number.count > 1 && number.digits[static_cast<std::size_t>(number.count - 1)] == '0')
        --number.count;
}

constexpr std::uint64_t kTenTo17 = 100'000'000'000'000'000;
constexpr std::uint64_t kTenTo18 = 10 * kTenTo17;

constexpr std::array<std::uint64_t, 26> kPowersOfFive = [] {
    std::array<std::uint64_t, 26> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 5;
    return powers;
}();

// std::to_chars rounds a tie to even, where the digits must round it up. A tie
// at 17 digits is an exact expansion of exactly 18 significant digits ending
// in 5. Write the double as m × 2^-n with m odd. For n > 0 the expansion is
// m × 5^n × 10^-n, whose digits all count and end in 5, so it is a tie exactly
// when m × 5^n has 18 digits. For n <= 0 it is an integer, and a last
// significant digit 5 leaves m / 5^-n, at most 16 digits.
bool TryHalfwayCase(double magnitude, DecimalDigits& number)
{
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const auto biasedExponent = static_cast<int>(bits >> 52);
    if (biasedExponent == 0)
        return false; // subnormals have n above 1000
    const std::uint64_t significand = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int zeroBits = std::countr_zero(significand);
    const std::uint64_t odd = significand >> zeroBits;
    const int n = 1075 - biasedExponent - zeroBits;
    if (n < 1 || n >= static_cast<int>(kPowersOfFive.size()))
        return false;
    const std::uint64_t power = kPowersOfFive[static_cast<std::size_t>(n)];
    if (odd > (kTenTo18 - 1) / power)
        return false;
    const std::uint64_t exact = odd * power;
    if (exact < kTenTo17)
        return false;
    std::uint64_t rounded = (exact + 5) / 10;
    number.exponent = kExpansionDigits - n;
    if (rounded == kTenTo17) {
        rounded /= 10;
        ++number.exponent;
    }
    for (std::size_t i = kExpansionDigits; i-- > 0; rounded /= 10)
        number.digits[i] = static_cast<char>('0' + rounded % 10);
    number.count = kExpansionDigits;
    DropTrailingZeros(number);
    return true;
}

// The exact decimal expansion of a positive finite double rounded to 17
// significant digits, a half rounding up.
DecimalDigits ExpandToSeventeenDigits(double magnitude)
{
    DecimalDigits number;
    if (TryHalfwayCase(magnitude, number))
        return number;
    // "d.dddddddddddddddde-ddd"
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                            std::chars_format::scientific, kExpansionDigits - 1);
    assert(error == std::errc{});
    number.digits[0] = text[0];
    for (std::size_t i = 1; i < kExpansionDigits; ++i)
        number.digits[i] = text[i + 1];
    number.count = kExpansionDigits;
    const char* exponentText = text.data() + kExpansionDigits + 2;
    if (*exponentText == '+')
        ++exponentText;
    [[maybe_unused]] const auto parsed = std::from_chars(exponentText, end, number.exponent);
    assert(parsed.ec == std::errc{});
    DropTrailingZeros(number);
    return number;
}

// --- Display precision ---------------------------------------------------------

// Rounds on the digit string: only the digit after the last kept one counts.
void RoundToPrecision(DecimalDigits& number, int precision)
{
    if (number.count <= precision)
        return;
    const bool roundUp = number.digits[static_cast<std::size_t>(precision)] >= '5';
    number.count = precision;
    if (roundUp) {
        int i = precision - 1;
        for (; i >= 0 && number.digits[static_cast<std::size_t>(i)] == '9'; --i)
            number.digits[static_cast<std::size_t>(i)] = '0';
        if (i >= 0) {
            ++number.digits[static_cast<std::size_t>(i)];
        } else {
            number.digits[0] = '1';
            ++number.exponent;
        }
    }
    DropTrailingZeros(number);
}

// The run-time's rules for "%.*g": a negative precision means the default 6,
// a precision of 0 means 1.
int EffectivePrecision(int precision)
{
    if (precision < 0)
        return 6;
    return precision == 0 ? 1 : precision;
}

// --- Layout -------------------------------------------------------------------

// A sign, at most 309 integer digits (the fixed form needs X < P), a point
// and at most 16 further digits; every other form is shorter.
constexpr std::size_t kLongestText = 1 + 309 + 1 + 16;

std::string LayOut(const DecimalDigits& number, int precision, bool negative)
{
    std::array<char, kLongestText> text;
    char* out = text.data();
    if (negative)
        *out++ = '-';
    const auto digit = [&](int i) {
        return i < number.count ? number.digits[static_cast<std::size_t>(i)] : '0';
    };
    const int exponent = number.exponent;
    if (exponent < -4 || exponent >= precision) {
        *out++ = digit(0);
        if (number.count > 1) {
            *out++ = '.';
            for (int i = 1; i < number.count; ++i)
                *out++ = digit(i);
        }
        const int magnitude = exponent < 0 ? -exponent : exponent;
        assert(magnitude < 1000);
        *out++ = 'e';
        *out++ = exponent < 0 ? '-' : '+';
        *out++ = static_cast<char>('0' + magnitude / 100);
        *out++ = static_cast<char>('0' + magnitude / 10 % 10);
        *out++ = static_cast<char>('0' + magnitude % 10);
    } else if (exponent >= 0) {
        for (int i = 0; i <= exponent; ++i)
            *out++ = digit(i);
        if (number.count > exponent + 1) {
            *out++ = '.';
            for (int i = exponent + 1; i < number.count; ++i)
                *out++ = digit(i);
        }
    } else {
        *out++ = '0';
        *out++ = '.';
        for (int i = exponent + 1; i < 0; ++i)
            *out++ = '0';
        for (int i = 0; i < number.count; ++i)
            *out++ = digit(i);
    }
    return std::string(text.data(), out);
}

} // namespace

std::string FormatNumberText(double value, int precision)
{
    if (!std::isfinite(value))
        return std::string(SpecialValueText(value));
    if (value == 0)
        return "0";
    const int effectivePrecision = EffectivePrecision(precision);
    DecimalDigits number = ExpandToSeventeenDigits(std::fabs(value));
    RoundToPrecision(number, effectivePrecision);
    return LayOut(number, effectivePrecision, std::signbit(value));
}
