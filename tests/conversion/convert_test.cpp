#include "conversion/convert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace {

using enum UnitCategory;

struct Conversion {
    UnitCategory category;
    std::int32_t from, to;
    float value;
    double expected; // shortest decimal of the exact double
};

// Results that show the system's own constants, the 32-bit value and the
// rounding of each step.
TEST(ConvertUnits, ReproducesTheSystemsResultsBitForBit)
{
    const Conversion cases[] = {
        {Area, 1, 0, 0.1f, 0.24710000368207694},          // Hectares to Acres: the float 0.1
        {Distance, 4, 0, 0.1f, 10.000000149011612},       // Meters to Centimeters
        {Speed, 2, 0, 1.0f, 1.6093},                      // Miles/Hour to Kilometers/Hour
        {Distance, 5, 3, 1.0f, 1.609344},                 // Miles to Kilometers
        {Time, 2, 1, 1.0f, 0.01666666753590107},          // Minutes to Hours
        {Time, 2, 1, 60.0f, 1.0000000521540642},          // not 1
        {Time, 0, 4, 7.0f, 1.0000000447034836},           // Days to Weeks
        {Time, 1, 0, 1.0f, 0.0416666679084301},
        {Time, 3, 0, 1.0f, 1.1574074051168282e-5},
        {Speed, 0, 1, 1.0f, 0.01666666753590107},
        {Volume, 3, 2, 1.0f, 0.0010000000474974513},      // Milliliters to Liters
        {Volume, 8, 7, 3.0f, 1.0000000298023224},         // Teaspoons to Tablespoons
        {Volume, 4, 7, 2.5f, 5.0},                        // Ounces (Fluid) to Tablespoons: doubled
        {Volume, 5, 0, 1.0f, 2.0},                        // Pints to Cups: doubled
        {Volume, 6, 5, 1.5f, 3.0},                        // Quarts to Pints: doubled
        {Volume, 4, 0, 1.0f, 0.125},                      // position 4 is the fluid ounce
        {Volume, 1, 2, 1.1f, 4.163940090250969},          // Gallons to Liters
        {Distance, 2, 3, 1.0f, 2.54000508001016e-5},      // Inches to Kilometers
        {Area, 4, 5, 1.0f, 3098000.0},                    // Sq. Miles to Sq. Yards
        {Temperature, 0, 1, 100.0f, 212.0},
        {Temperature, 1, 0, 212.0f, 100.0},
        {Temperature, 0, 1, -40.0f, -40.0},
        {Temperature, 0, 2, 0.0f, 273.0},                 // Kelvin offset 273, not 273.15
        {Temperature, 2, 1, 300.0f, 80.6},
        {Temperature, 1, 0, 98.6f, 36.999999152289497},
        {Temperature, 1, 2, 98.6f, 309.9999991522895},
        {Weight, 5, 3, 1e12f, 9.071849962841702e20},      // Tons to Milligrams
        {Weight, 3, 5, 1e-12f, 1.1024999955946275e-21},   // Milligrams to Tons
        {Distance, 4, 0, -5.0f, -500.0},                  // negative values convert alike
        {Weight, 0, 1, 0.0f, 0.0},                        // no range check here
    };
    for (const Conversion& c : cases) {
        const std::optional<double> got = ConvertUnits(c.category, c.from, c.to, c.value);
        ASSERT_TRUE(got.has_value()) << static_cast<int>(c.category) << " " << c.from << "->" << c.to;
        EXPECT_EQ(*got, c.expected) << static_cast<int>(c.category) << " " << c.from << "->" << c.to
                                    << " of " << c.value;
    }
}

TEST(ConvertUnits, GivesNoConversionWhenThereIsNothingToConvert)
{
    struct Case {
        std::optional<UnitCategory> category;
        std::int32_t from, to;
    };
    const Case cases[] = {
        {std::nullopt, 0, 1},   // no category checked
        {Distance, 4, 4},       // a unit to itself
        {Temperature, 1, 1},
        {Area, -1, 2},          // no selection in a list
        {Area, 2, -1},
        {Area, -1, -1},
        {Speed, 4, 0},          // just past the category's units
        {Speed, 0, 4},
        {Temperature, 3, 0},
        {Volume, 0, 9},
        {Weight, 6, 0},
        {Time, 0, 5},
        {Area, 0, std::numeric_limits<std::int32_t>::max()},
        {Area, std::numeric_limits<std::int32_t>::min(), 0},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ConvertUnits(c.category, c.from, c.to, 5.0f).has_value()) << c.from << "->" << c.to;
}

TEST(ConvertUnits, InfinityConvertsByTheOrdinaryRules)
{
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(ConvertUnits(Distance, 4, 0, inf), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ConvertUnits(Distance, 4, 0, -inf), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(ConvertUnits(Temperature, 2, 0, inf), std::numeric_limits<double>::infinity());
}

} // namespace
