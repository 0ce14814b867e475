// Sections: scanning the number's form; short numbers by one exact operation;
// all others through std::from_chars, with the overflow and underflow limits.

#include "exchange/decimal_prefix.h"

#include "exchange/normal_limit.h"

#include <array>
#include <cassert>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace {

// --- Scanning -----------------------------------------------------------------

constexpr int kSignificandDigits = 19; // as many as a uint64_t always holds
constexpr std::int64_t kExponentLimit = 1'000'000'000;

struct NumberForm {
    std::size_t mantissaBegin = 0; // first digit or point, after the sign
    std::size_t mantissaEnd = 0;
    std::size_t exponentLetter = 0; // position of e, E, d or D; 0 when absent
    std::size_t end = 0;
    bool negative = false;
    std::int64_t exponent = 0; // the written exponent, clamped to kExponentLimit
    // The first kSignificandDigits significant digits and the power of ten of
    // the last of them; later digits only move the point.
    std::uint64_t significand = 0;
    int significandDigits = 0;
    std::int64_t scale = 0;
};

// Space, and the controls from tab to carriage return: tab, line feed,
// vertical tab, form feed and carriage return.
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsExponentLetter(char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }

// Takes a digit into the significand if there is room; says whether there was.
bool TakeDigit(NumberForm& form, char c)
{
    if (form.significandDigits == kSignificandDigits)
        return false;
    form.significand = form.significand * 10 + static_cast<std::uint64_t>(c - '0');
    ++form.significandDigits;
    return true;
}

// Reads the exponent that starts at the letter at `i`, if digits follow it.
void ScanExponent(std::string_view text, std::size_t i, NumberForm& form)
{
    std::size_t j = i + 1;
    bool negative = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
        negative = text[j] == '-';
        ++j;
    }
    if (j >= text.size() || !IsDigit(text[j]))
        return;
    std::int64_t exponent = 0;
    for (; j < text.size() && IsDigit(text[j]); ++j) {
        if (exponent < kExponentLimit)
            exponent = exponent * 10 + (text[j] - '0');
    }
    form.exponentLetter = i;
    form.end = j;
    form.exponent = negative ? -exponent : exponent;
}

// Reads the form of the number at the start of `text`; false when it has no
// mantissa digit.
bool ScanNumber(std::string_view text, NumberForm& form)
{
    std::size_t i = 0;
    while (i < text.size() && IsWhiteSpace(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        form.negative = text[i] == '-';
        ++i;
    }
    form.mantissaBegin = i;
    // Leading zeros are not significant; only their count after the point is.
    while (i < text.size() && text[i] == '0')
        ++i;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        if (!TakeDigit(form, text[i]))
            ++form.scale;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (form.significandDigits == 0) {
            for (; i < text.size() && text[i] == '0'; ++i)
                --form.scale;
        }
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            if (TakeDigit(form, text[i]))
                --form.scale;
        }
    }
    // Without digits the mantissa is empty or a lone point.
    const std::size_t mantissaLength = i - form.mantissaBegin;
    if (mantissaLength == 0 || (mantissaLength == 1 && text[form.mantissaBegin] == '.'))
        return false;
    form.mantissaEnd = i;
    form.end = i;
    if (i < text.size() && IsExponentLetter(text[i]))
        ScanExponent(text, i, form);
    form.scale += form.exponent;
    return true;
}

// --- Short numbers ---------------------------------------------------------------

constexpr std::array<double, 23> kExactPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A significand of at most 53 bits and a power of ten up to 10^22 are both
// exact doubles, so one multiplication or division rounds the number correctly.
// Such a significand has at most 16 digits, so no digit of the text was left out.
bool TryExactProduct(const NumberForm& form, double& magnitude)
{
    constexpr std::uint64_t kLargestExactInteger = std::uint64_t{1} << 53;
    constexpr auto kLargestPower = static_cast<std::int64_t>(kExactPowersOfTen.size()) - 1;
    if (form.significand > kLargestExactInteger || form.scale < -kLargestPower ||
        form.scale > kLargestPower)
        return false;
    const auto significand = static_cast<double>(form.significand);
    const auto powerIndex = static_cast<std::size_t>(form.scale < 0 ? -form.scale : form.scale);
    const double power = kExactPowersOfTen[powerIndex];
    magnitude = form.scale < 0 ? significand / power : significand * power;
    return true;
}

// --- All other numbers -----------------------------------------------------------

// std::from_chars rounds correctly, but into the subnormal range, and reports
// both overflow and underflow past the smallest subnormal as out of range.
double ConvertWithFromChars(std::string_view text, const NumberForm& form)
{
    std::string_view number = text.substr(form.mantissaBegin, form.end - form.mantissaBegin);
    std::string spelledWithE;
    const char letter = form.exponentLetter != 0 ? text[form.exponentLetter] : 'e';
    if (letter == 'd' || letter == 'D') {
        spelledWithE.assign(number);
        spelledWithE[form.exponentLetter - form.mantissaBegin] = 'e';
        number = spelledWithE;
    }
    double magnitude = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), magnitude);
    assert(end == number.data() + number.size());
    if (error == std::errc::result_out_of_range) {
        const std::int64_t decimalExponent = form.scale + form.significandDigits - 1;
        return decimalExponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (magnitude < DBL_MIN)
        return 0.0;
    // Rounded on the subnormal grid, a sliver of numbers just below the limit
    // reaches DBL_MIN; with 53 bits they would not.
    if (magnitude == DBL_MIN) {
        const std::string_view mantissa =
            text.substr(form.mantissaBegin, form.mantissaEnd - form.mantissaBegin);
        if (IsBelowNormalLimit(mantissa, form.exponent))
            return 0.0;
    }
    return magnitude;
}

} // namespace

DecimalPrefix ConvertDecimalPrefix(std::string_view text)
{
    NumberForm form;
    if (!ScanNumber(text, form))
        return {0.0, 0};
    double magnitude = 0;
    if (form.significand != 0 && !TryExactProduct(form, magnitude))
        magnitude = ConvertWithFromChars(text, form);
    // An underflow gives positive zero whatever the sign.
    const bool negative = form.negative && (magnitude != 0 || form.significand == 0);
    return {negative ? -magnitude : magnitude, form.end};
}
