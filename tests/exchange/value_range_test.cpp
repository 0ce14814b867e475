/*
 * Checks the path from a double to an accepted value: narrowing to float, the inclusive range
 * test, and the message that states the bounds. The tests share no mutable state, so their order
 * does not matter.
 */
#include "exchange/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr float kFloatInfinity = std::numeric_limits<float>::infinity();

TEST(IsValueInRange, IncludesBothBoundsAndNothingBeyond)
{
    EXPECT_TRUE(IsValueInRange(VALUE_RANGE_MIN));
    EXPECT_TRUE(IsValueInRange(VALUE_RANGE_MAX));
    EXPECT_TRUE(IsValueInRange(1.0f));
    // The adjacent float on the outer side, so a bound wrong by even one step fails.
    EXPECT_FALSE(IsValueInRange(std::nextafter(VALUE_RANGE_MIN, 0.0f)));
    EXPECT_FALSE(IsValueInRange(std::nextafter(VALUE_RANGE_MAX, kFloatInfinity)));
    // NaN compares false with everything, so a check written as "below min or above max" would
    // accept it.
    for (const float value : {0.0f, -0.0f, -5.0f, -VALUE_RANGE_MIN, kFloatInfinity, -kFloatInfinity,
                              std::numeric_limits<float>::quiet_NaN()})
        EXPECT_FALSE(IsValueInRange(value)) << value;
}

TEST(IsValueInRange, BoundsAreTheFloatsNearestTheirDecimalValues)
{
    EXPECT_EQ(std::bit_cast<std::uint32_t>(VALUE_RANGE_MIN), 0x2B8CBCCCu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(VALUE_RANGE_MAX), 0x5368D4A5u);
    EXPECT_EQ(static_cast<double>(VALUE_RANGE_MIN), 9.9999999600419720025e-13);
    // Floats near 1e12 are 65536 apart, so the nearest one lies 4096 below it.
    EXPECT_EQ(static_cast<double>(VALUE_RANGE_MAX), 999999995904.0);
}

struct Narrowing {
    double value;
    float narrowed;
};

TEST(NarrowToFloat, RoundsToNearestEvenAndSaturatesToInfinity)
{
    const Narrowing cases[] = {
        {1e39, kFloatInfinity},
        {-1e39, -kFloatInfinity},
        {0x1.fffffefffffffp127, FLT_MAX},      // just below the halfway point to 2^128
        {0x1.ffffffp127, kFloatInfinity},      // halfway: ties to the even 2^128
        {1e-40, 9.99994610111476e-41f},        // a subnormal float
        {1 + 0x1p-24, 1.0f},                   // halfway: ties to even, down
        {1 + 0x3p-24, 1 + 0x1p-22f},           // halfway: ties to even, up
        {0.1, 0.1f},
    };
    for (const Narrowing& c : cases)
        EXPECT_EQ(NarrowToFloat(c.value), c.narrowed) << c.value;
    // Zeros of either sign compare equal, so only the bits show that an underflow keeps its sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(NarrowToFloat(1e-50)), 0u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(NarrowToFloat(-1e-50)), 0x80000000u);
    // NaN never equals itself, so it cannot be a row in the table.
    EXPECT_TRUE(std::isnan(NarrowToFloat(std::numeric_limits<double>::quiet_NaN())));
}

TEST(BuildRangeMessage, ShowsBothBoundsAtTheValuesPrecision)
{
    EXPECT_EQ(BuildRangeMessage(), "Please enter a number between 1e-012 and 1e+012.");
}

} // namespace
