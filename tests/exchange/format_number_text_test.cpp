/*
 * Checks FormatNumberText against fixed tables of expected texts and against ReferenceFormat,
 * which works from the exact decimal expansion of the double. The tables pin down the layout, the
 * double rounding and the names of special values. The generated tests then sweep the exponents of
 * double and float and the ties at 17 digits. They leave out zero, infinities and NaNs, because
 * the reference takes only finite nonzero values. Each generated test seeds its own generator with
 * the same constant, so a failure can be repeated.
 */
#include "exchange/number_text.h"
#include "tests/exchange/exact_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

// The precision is passed on as written, so a row may hold zero, a negative number or more digits
// than a double carries.
struct FormatCase {
    double value;
    int precision;
    const char* text;
};

TEST(FormatNumberText, WritesTheGeneralFormWithAThreeDigitExponent)
{
    // A number is written plainly while its decimal exponent, taken after rounding, is at least -4
    // and below the precision. At 6 digits 100000 has exponent 5 and stays plain, while 999999.5
    // rounds up to exponent 6 and becomes 1e+006. The float nearest 0.0001 lies just below it and
    // is plain only because it rounds up to exponent -4. Precision 25 adds no digits to 0.1, since
    // the first rounding stops at 17.
    const FormatCase cases[] = {
        {static_cast<double>(0.1f), 6, "0.1"},
        {static_cast<double>(3.14159265f), 6, "3.14159"},
        {1234567, 6, "1.23457e+006"},
        {123456.5, 6, "123457"}, // a half rounds up
        {1000005, 6, "1.00001e+006"},
        {999999.5, 6, "1e+006"},
        {100000, 6, "100000"},
        {static_cast<double>(0.0001f), 6, "0.0001"},
        {static_cast<double>(0.00001f), 6, "1e-005"},
        {0.00012345678, 6, "0.000123457"},
        {-40, 6, "-40"},
        {static_cast<double>(VALUE_RANGE_MIN), 6, "1e-012"},
        {static_cast<double>(VALUE_RANGE_MAX), 6, "1e+012"},
        {1e100, 6, "1e+100"},
        {1.0 / 3, 15, "0.333333333333333"},
        {100.00000149011612, 15, "100.000001490116"},
        {123456789012345.6, 15, "123456789012346"},
        {1e15, 15, "1e+015"},
        {999999999999999.9, 15, "1e+015"},
        {1e14, 15, "100000000000000"},
        {12345678901234567.0, 15, "1.23456789012346e+016"},
        {DBL_MAX, 15, "1.79769313486232e+308"},
        {-1.2345678901234567e-308, 15, "-1.23456789012346e-308"},
        {4.9406564584124654e-324, 15, "4.94065645841247e-324"},
        {0.5, 1, "0.5"},
        {9.5, 1, "1e+001"},
        {0.1, 17, "0.10000000000000001"},
        {0.1, 25, "0.10000000000000001"},
        {1e20, 25, "100000000000000000000"},
        {1234567, 0, "1e+006"},  // a precision of 0 means 1
        {1234567, -3, "1.23457e+006"}, // a negative precision means 6
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatNumberText(c.value, c.precision), c.text) << c.value << " at " << c.precision;
}

// The exact value is rounded to 17 digits first and only then to the display
// precision, so a value just below a half that rounds to it at 17 digits goes
// up; and a tie at 17 digits rounds up, not to even.
TEST(FormatNumberText, RoundsTwiceHalvesUp)
{
    // At 17 digits 236.7584999999999979 becomes 236.75850000000000, and the 5 then rounds up to
    // 236.759; a single rounding would give 236.758. In the last two rows the 18th digit is a lone
    // 5, where rounding to even would end in 2 and not in 3.
    const FormatCase cases[] = {
        {236.7585, 6, "236.759"},   // 236.7584999999999979...
        {1448.675, 6, "1448.68"},   // 1448.674999999999954...
        {246018.5349626625, 15, "246018.534962663"},
        {1.081445880159915e-05, 15, "1.08144588015992e-005"},
        {0x1p-25, 17, "2.9802322387695313e-008"}, // exactly 2.98023223876953125e-8
        {2251799813685246.25, 17, "2251799813685246.3"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatNumberText(c.value, c.precision), c.text) << c.value << " at " << c.precision;
}

TEST(FormatNumberText, NamesZeroInfinitiesAndNaNs)
{
    // The top fraction bit separates quiet NaNs from signalling ones, and the sign bit gives the
    // minus. The negative quiet NaN with no other fraction bit set has its own name, IND; one more
    // bit, as in 0xFFF8000000000001, makes it QNAN.
    constexpr auto fromBits = [](std::uint64_t bits) { return std::bit_cast<double>(bits); };
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FormatNumberText(0.0, 6), "0");
    EXPECT_EQ(FormatNumberText(-0.0, 15), "0");
    EXPECT_EQ(FormatNumberText(inf, 15), "1.#INF");
    EXPECT_EQ(FormatNumberText(-inf, 6), "-1.#INF");
    EXPECT_EQ(FormatNumberText(fromBits(0x7FF8000000000000), 15), "1.#QNAN");
    EXPECT_EQ(FormatNumberText(fromBits(0xFFF8000000000001), 15), "-1.#QNAN");
    EXPECT_EQ(FormatNumberText(fromBits(0xFFF8000000000000), 15), "-1.#IND");
    EXPECT_EQ(FormatNumberText(fromBits(0x7FF0000000000001), 15), "1.#SNAN");
    EXPECT_EQ(FormatNumberText(fromBits(0xFFF4000000000000), 6), "-1.#SNAN");
    // What an invalid operation produces on this processor.
    volatile double zero = 0.0;
    // The volatile operand keeps the division from being done at compile time, where the NaN could
    // get a different sign.
    EXPECT_EQ(FormatNumberText(zero / zero, 15), "-1.#IND");
}

constexpr std::uint64_t kRandomStart = 0x0DD5EED;

// Random bit patterns of every exponent, against the exact reference.
TEST(FormatNumberText, MatchesTheExactReferenceAcrossEveryExponent)
{
    std::mt19937_64 random(kRandomStart);
    // Stops before 0x7FF, the exponent of infinities and NaNs. Exponent 0 is included, so
    // subnormals are tested too.
    for (std::uint64_t exponent = 0; exponent < 0x7FF; ++exponent) {
        for (int i = 0; i < 3; ++i) {
            // The mask keeps the sign and the 52 fraction bits and clears the exponent field,
            // which the loop then fills in.
            const std::uint64_t bits = (random() & 0x800FFFFFFFFFFFFF) | exponent << 52;
            const double value = std::bit_cast<double>(bits);
            // The reference cannot take zero: its big integer would have no limbs, and ToDecimal
            // reads the last one.
            if (value == 0)
                continue;
            for (int precision : {VALUE_PRECISION, RESULT_PRECISION})
                ASSERT_EQ(FormatNumberText(value, precision), ReferenceFormat(value, precision))
                    << std::hexfloat << value << " at " << precision;
        }
    }
}

TEST(FormatNumberText, MatchesTheExactReferenceForWidenedFloats)
{
    std::mt19937_64 random(kRandomStart);
    for (std::uint32_t exponent = 0; exponent < 0xFF; ++exponent) {
        for (int i = 0; i < 8; ++i) {
            // The same construction for a float, with 23 fraction bits and an 8-bit exponent.
            // Widening is exact, so even float subnormals reach the formatter as normal doubles.
            const auto bits = (static_cast<std::uint32_t>(random()) & 0x807FFFFF) | exponent << 23;
            const auto value = static_cast<double>(std::bit_cast<float>(bits));
            if (value == 0)
                continue;
            ASSERT_EQ(FormatNumberText(value, VALUE_PRECISION), ReferenceFormat(value, VALUE_PRECISION))
                << std::hexfloat << value;
        }
    }
}

// Doubles whose exact expansion has 18 digits ending in 5, the only ones that
// fall on a tie at 17 digits: m × 2^-n with m odd and m × 5^n of 18 digits.
TEST(FormatNumberText, MatchesTheExactReferenceOnTiesAtSeventeenDigits)
{
    std::mt19937_64 random(kRandomStart);
    // For n below 2, m would need more than 53 bits; above 25, 5^n alone has more than 18 digits.
    for (int n = 2; n <= 25; ++n) {
        const double power = std::pow(5.0, n);
        // The bounds keep m × 5^n between 10^17 and 10^18, which is 18 digits, and m within the 53
        // bits of a double. For n = 25 they are 1 and 3, so m is 1 or 3.
        const auto low = static_cast<std::uint64_t>(std::ceil(1e17 / power));
        const auto high = std::min(static_cast<std::uint64_t>(1e18 / power), std::uint64_t{1} << 53);
        if (low >= high)
            continue;
        for (int i = 0; i < 20; ++i) {
            std::uniform_int_distribution<std::uint64_t> significand(low, high - 1);
            // An odd m makes m × 5^n an odd multiple of 5, so its last digit is 5.
            const std::uint64_t m = significand(random) | 1;
            const double value = std::ldexp(static_cast<double>(m), -n);
            // Precision 17 shows how the tie itself is rounded; 15 and 16 show the second rounding
            // working on that result.
            for (int precision : {15, 16, 17})
                ASSERT_EQ(FormatNumberText(value, precision), ReferenceFormat(value, precision))
                    << std::hexfloat << value << " at " << precision;
        }
    }
}

} // namespace
