/*
 * Checks the reading of numbers from text, from single strings to the whole path of the value box.
 * ConvertDecimalPrefix reads a number at the start of a text and reports how much it used, while
 * ParseNumberText judges the whole text and returns an empty optional when it rejects it. Overflow
 * is not a rejection but gives an infinity; a nonzero number too small for a normal double is
 * rejected. The tables cover syntax, ExpandExactly supplies the exact limit for the underflow
 * test, and std::from_chars is the reference for random texts.
 */
#include "exchange/decimal_prefix.h"
#include "exchange/number_text.h"
#include "tests/exchange/exact_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// NotANumber means that the parser returns nothing. OutOfRange means that it returns a number
// whose float value fails the range check; such a value is still formatted and compared.
enum class Outcome { NotANumber, OutOfRange, InRange };

struct BoxCase {
    std::string text;
    Outcome outcome;
    // Null for NotANumber rows, which leave the loop before it is used.
    const char* shown; // the value as later displayed, when the text is accepted
};

// The value box's path: cut to the box's length, parse, narrow, check, show.
TEST(ValueBoxText, IsJudgedParsedNarrowedAndShownByTheRules)
{
    using enum Outcome;
    // Zero is accepted only when a 0 is the first character after the blanks, so "0e-400" passes
    // but "-0", "+0" and ".0" do not. Small numbers fail at two different stages: 1e-310 is
    // rejected by the parser, while 1e-50 is a normal double that becomes 0 as a float. In the
    // same way 1e39 becomes infinite only when narrowed.
    const BoxCase cases[] = {
        {"12.5", InRange, "12.5"},
        {"  12.5  ", InRange, "12.5"},
        {"\t+12.5\t", InRange, "12.5"},
        {"5.", InRange, "5"},
        {".5", InRange, "0.5"},
        {"+.5", InRange, "0.5"},
        {"1e3", InRange, "1000"},
        {"1E3", InRange, "1000"},
        {"1d3", InRange, "1000"},
        {"1D+3", InRange, "1000"},
        {"1.e3", InRange, "1000"},
        {"", NotANumber, nullptr},
        {"   ", NotANumber, nullptr},
        {"abc", NotANumber, nullptr},
        {"-", NotANumber, nullptr},
        {".", NotANumber, nullptr},
        {"0", OutOfRange, "0"},
        {"0.0", OutOfRange, "0"},
        {"00.000e5", OutOfRange, "0"},
        {"0e-400", OutOfRange, "0"},
        {" 0 ", OutOfRange, "0"},
        {"-0", NotANumber, nullptr},
        {"+0", NotANumber, nullptr},
        {".0", NotANumber, nullptr},
        {"\n0", NotANumber, nullptr}, // a line feed is not a blank, so the 0 is not first
        {"-5", OutOfRange, "-5"},
        {"1e", NotANumber, nullptr},
        {"1e+", NotANumber, nullptr},
        {"0e", NotANumber, nullptr},
        {"1+2", NotANumber, nullptr},
        {"1 2", NotANumber, nullptr},
        {"1,5", NotANumber, nullptr},
        {"0x10", NotANumber, nullptr},
        {"inf", NotANumber, nullptr},
        {"nan", NotANumber, nullptr},
        {"1.#INF", NotANumber, nullptr},
        {"-1.#INF", NotANumber, nullptr},
        {"1\n", NotANumber, nullptr},
        {"1e-400", NotANumber, nullptr},
        {"1e-310", NotANumber, nullptr},
        {"1e-50", OutOfRange, "0"},
        {"1e39", OutOfRange, "1.#INF"},
        {"1e400", OutOfRange, "1.#INF"},
        {"-1e400", OutOfRange, "-1.#INF"},
        {"1e12", InRange, "1e+012"},
        {"1000000000000", InRange, "1e+012"},
        {"1e-12", InRange, "1e-012"},
        {"9.99999999e-13", InRange, "1e-012"},
        {"9.9999e-13", OutOfRange, "9.9999e-013"},
        {"1.0000001e12", OutOfRange, "1e+012"},
        {"1.23457e+006", InRange, "1.23457e+006"},
        {"1" + std::string(30, ' ') + "x", InRange, "1"}, // the x lies beyond the 31st character
        {"1" + std::string(29, ' ') + "x", NotANumber, nullptr},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        // The cut comes before parsing and belongs to the box, not to the parser; other tests here
        // pass far longer texts. With 30 spaces the x is the 32nd character and is cut off; with
        // 29 it is the 31st and spoils the text.
        const std::string_view boxText = std::string_view(c.text).substr(0, NUMBER_TEXT_MAX);
        const std::optional<double> number = ParseNumberText(boxText);
        if (c.outcome == NotANumber) {
            EXPECT_FALSE(number.has_value());
            continue;
        }
        ASSERT_TRUE(number.has_value());
        // The range is judged on the float, not on the parsed double. That is why 9.99999999e-13
        // is in range: it narrows to the same float as 1e-12.
        const float value = NarrowToFloat(*number);
        EXPECT_EQ(IsValueInRange(value), c.outcome == InRange);
        EXPECT_EQ(FormatNumberText(static_cast<double>(value), VALUE_PRECISION), c.shown);
    }
}

TEST(ValueBoxText, ReadsTheValueNotJustItsDisplay)
{
    // The displayed text is read at face value, giving 1234570 even if it came from 1234567. The
    // next line shows the opposite: 1.0000001e12 is displayed as 1e+012 but keeps its own float,
    // the nearest in steps of 65536.
    EXPECT_EQ(ParseNumberText("1.23457e+006"), 1234570.0);
    EXPECT_EQ(NarrowToFloat(*ParseNumberText("1.0000001e12")), 1000000126976.0f);
    EXPECT_EQ(ParseNumberText("-1e400"), -kInfinity);
    EXPECT_EQ(ParseNumberText("1e-50"), 1e-50);
}

// The length counts from the start of the text, including leading blanks and the sign. It is 0
// when no number is found.
struct PrefixCase {
    std::string text;
    double value;
    std::size_t length;
};

TEST(ConvertDecimalPrefix, ReadsTheLongestLeadingNumber)
{
    // An exponent without digits is left out of the number, so "1e+" has length 1. Six blanks and
    // "-7" make length 8; line feeds count as blanks here. Huge exponents must not overflow a
    // counter: they end in infinity or zero with every digit consumed. A 1 with 400 zeros and e-90
    // is 10^310, which is infinite only if the zeros are counted.
    const PrefixCase cases[] = {
        {"", 0, 0},
        {"+", 0, 0},
        {".", 0, 0},
        {".e5", 0, 0},
        {"abc", 0, 0},
        {" \t\n\v\f\r-7x", -7, 8},
        {"12.5abc", 12.5, 4},
        {"1e", 1, 1},
        {"1e+", 1, 1},
        {"1.5d-2z", 0.015, 6},
        {"2D2", 200, 3},
        {"0x10", 0, 1},
        {"1e5e5", 1e5, 3},
        {"1.2.3", 1.2, 3},
        {"inf", 0, 0},
        {"1e999999999999999999999", kInfinity, 23},
        {"-1e400", -kInfinity, 6},
        {"1e-999999999999999999999", 0, 24},
        {"123456789012345678901234567890", 123456789012345678901234567890.0, 30},
        {"0.000000000000000000000000000001234567", 1.234567e-30, 38},
        {"1" + std::string(400, '0') + "e-90", kInfinity, 405}, // digits past the 19th still count
    };
    for (const PrefixCase& c : cases) {
        const DecimalPrefix prefix = ConvertDecimalPrefix(c.text);
        EXPECT_EQ(prefix.value, c.value) << c.text;
        EXPECT_EQ(prefix.length, c.length) << c.text;
    }
}

TEST(ConvertDecimalPrefix, GivesPositiveZeroForAnUnderflowWhateverTheSign)
{
    // The last two could be stored as subnormals, but they count as underflow just like the first.
    for (const char* text : {"-1e-400", "-1e-310", "-4.9e-324"}) {
        const double value = ConvertDecimalPrefix(text).value;
        EXPECT_EQ(value, 0.0) << text;
        // Needed besides the comparison above, because -0.0 == 0.0 is true.
        EXPECT_FALSE(std::signbit(value)) << text;
    }
}

// Near DBL_MIN the rule rounds to 53 bits with an unbounded exponent; a
// conversion that rounds on the subnormal grid reaches DBL_MIN from lower down.
TEST(ParseNumberText, RejectsWhatRoundsBelowTheSmallestNormalDouble)
{
    // With 53 bits and no lower exponent limit, the step below DBL_MIN is 2^-1075, so only texts
    // from DBL_MIN - 2^-1076 upwards round to it. That limit lies between the texts ending in 2012
    // and 2013. The subnormal grid is twice as coarse and would lift 2012 to DBL_MIN as well.
    EXPECT_EQ(ParseNumberText("2.2250738585072014e-308"), DBL_MIN);
    EXPECT_EQ(ParseNumberText("2.2250738585072013e-308"), DBL_MIN);
    EXPECT_EQ(ParseNumberText("-2.2250738585072013e-308"), -DBL_MIN);
    EXPECT_EQ(ParseNumberText("2.2250738585072012e-308"), std::nullopt);
    EXPECT_EQ(ParseNumberText("22250738585072012e-324"), std::nullopt);
    EXPECT_EQ(ParseNumberText("2.2250738585072011e-308"), std::nullopt);
    EXPECT_EQ(ParseNumberText("4.9406564584124654e-324"), std::nullopt);

    // The limit (2^54 - 1) × 2^-1076 itself is a tie, which rounds to the even 2^-1022.
    const ExactDecimal limit = ExpandExactly((std::uint64_t{1} << 54) - 1, -1076);
    // The texts below are written with a fixed e-308, so the expansion must have that exponent.
    ASSERT_EQ(limit.exponent, -308);
    const std::string limitText = limit.digits.substr(0, 1) + "." + limit.digits.substr(1) + "e-308";
    std::string justBelow = limitText;
    // The point makes the text one character longer than the digits, so this index is the last
    // digit and not the e.
    --justBelow[limit.digits.size()]; // the last digit, a 5
    // Removes the five characters of "e-308" and adds a digit 1 before putting them back. The text
    // then exceeds the limit only after hundreds of equal digits, so the parser must take all of
    // them into account.
    const std::string justAbove = limitText.substr(0, limitText.size() - 5) + "1e-308";
    EXPECT_EQ(ParseNumberText(limitText), DBL_MIN);
    EXPECT_EQ(ParseNumberText(justBelow), std::nullopt);
    EXPECT_EQ(ParseNumberText(justAbove), DBL_MIN);
}

TEST(ParseNumberText, OverflowsWhereRoundingReaches2To1024)
{
    // The halfway point between DBL_MAX and 2^1024 is about 1.797693134862315808e308. The text
    // ending in 158 lies just below it and rounds down; 159 lies above and overflows.
    EXPECT_EQ(ParseNumberText("1.7976931348623157e308"), DBL_MAX);
    EXPECT_EQ(ParseNumberText("1.7976931348623158e308"), DBL_MAX);
    EXPECT_EQ(ParseNumberText("1.7976931348623159e308"), kInfinity);
    EXPECT_EQ(ParseNumberText("-1.7976931348623159d308"), -kInfinity);
}

// Texts that both must read alike: random digits, points and exponents in the
// normal range, compared bit for bit with std::from_chars. Short texts take
// the exact product path, long ones the general one.
TEST(ParseNumberText, AgreesWithCorrectRoundingOnRandomTexts)
{
    constexpr std::uint64_t kRandomStart = 0x5EC0DE5;
    std::mt19937_64 random(kRandomStart);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 20000; ++round) {
        std::string digits;
        const int length = pick(1, 40);
        for (int i = 0; i < length; ++i)
            digits += static_cast<char>('0' + pick(0, 9));
        const std::size_t firstNonzero = digits.find_first_not_of('0');
        // A text of zeros has no leading digit to place, and whether it is accepted depends on its
        // spelling.
        if (firstNonzero == std::string::npos)
            continue;
        // Position 0 gives a text such as ".123" and position length one such as "123.", so both
        // edge forms occur.
        const int point = pick(-1, length); // -1: no point
        std::string mantissa = digits;
        if (point >= 0)
            mantissa.insert(static_cast<std::size_t>(point), ".");
        const int integerDigits = point >= 0 ? point : length;
        // The power of ten of the first nonzero digit. "001.23" has 3 integer digits and its first
        // nonzero digit at index 2, so the result is 3 - 2 - 1 = 0.
        const int leadExponent = integerDigits - static_cast<int>(firstNonzero) - 1;
        const int target = pick(0, 1) == 0 ? pick(-25, 25) : pick(-300, 300);
        // Moves the leading digit to 10^target. As the target stays within ±300, no text overflows
        // or underflows, however many zeros it has.
        const int exponent = target - leadExponent;
        const bool negative = pick(0, 1) == 1;

        // The same number is built twice: std::from_chars takes no blanks, no leading plus and no
        // d as exponent letter, so those variations go only into the text for ParseNumberText.
        std::string expectedText = (negative ? "-" : "") + mantissa;
        std::string text = std::string(static_cast<std::size_t>(pick(0, 2)), ' ') +
                           (negative ? "-" : pick(0, 1) == 1 ? "+" : "") + mantissa;
        if (exponent != 0 || pick(0, 1) == 1) {
            const char letter = "eEdD"[pick(0, 3)];
            const std::string sign = exponent < 0 ? "-" : pick(0, 1) == 1 ? "+" : "";
            const std::string magnitude = std::to_string(std::abs(exponent));
            expectedText += "e" + sign + magnitude;
            text += letter + sign + magnitude;
        }
        text += std::string(static_cast<std::size_t>(pick(0, 2)), '\t');

        double expected = 0;
        const auto [end, error] =
            std::from_chars(expectedText.data(), expectedText.data() + expectedText.size(), expected);
        ASSERT_EQ(error, std::errc{}) << expectedText;
        // Makes sure that the reference has read the whole text and not just a leading part.
        ASSERT_EQ(end, expectedText.data() + expectedText.size()) << expectedText;
        const std::optional<double> got = ParseNumberText(text);
        ASSERT_TRUE(got.has_value()) << text;
        // Comparing the bits demands the very same double, with no tolerance in the last place.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(expected)) << text;
    }
}

} // namespace
