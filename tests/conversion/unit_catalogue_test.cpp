/*
 * Checks which units each category offers and in what order. The order matters beyond display,
 * because a unit's position in its list is also the index by which ConvertUnits picks a factor.
 */
#include "conversion/unit_catalogue.h"
#include "resources/string_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Resolves a category's string identifiers in catalogue order. An identifier without a string
// yields an empty label, which then fails the comparison with the expected list.
std::vector<std::string> LabelsOf(UnitCategory category)
{
    std::vector<std::string> labels;
    for (auto id : UnitCatalogue(category))
        labels.emplace_back(LookupString(id));
    return labels;
}

TEST(UnitCatalogue, ListsEachCategorysUnitsInListOrder)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(LabelsOf(UnitCategory::Area),
              (V{"Acres", "Hectares", "Sq. Feet", "Sq. Meters", "Sq. Miles", "Sq. Yards"}));
    EXPECT_EQ(LabelsOf(UnitCategory::Distance),
              (V{"Centimeters", "Feet", "Inches", "Kilometers", "Meters", "Miles", "Yards"}));
    EXPECT_EQ(LabelsOf(UnitCategory::Speed),
              (V{"Kilometers/Hour", "Kilometers/Minute", "Miles/Hour", "Miles/Minute"}));
    EXPECT_EQ(LabelsOf(UnitCategory::Temperature),
              (V{"Degrees Celsius", "Degrees Fahrenheit", "Degrees Kelvin"}));
    EXPECT_EQ(LabelsOf(UnitCategory::Time), (V{"Days", "Hours", "Minutes", "Seconds", "Weeks"}));
    EXPECT_EQ(LabelsOf(UnitCategory::Volume),
              (V{"Cups (US)", "Gallons (US)", "Liters", "Milliliters (ml)", "Ounces (US Fluid)",
                 "Pints (US)", "Quarts (US)", "Tablespoons (US)", "Teaspoons (US)"}));
    EXPECT_EQ(LabelsOf(UnitCategory::Weight),
              (V{"Grams", "Kilograms", "Lbs (US Pounds)", "Milligrams (mg)", "Ounces (US Weight)",
                 "Tons (US)"}));
}

// The order is the catalogue's, not the string table's: Time's labels come
// before Temperature's there, and 131 "Pints (US)" before 132.
TEST(UnitCatalogue, OrderIsNotStringIdentifierOrder)
{
    EXPECT_EQ(UnitCatalogue(UnitCategory::Temperature).front(), 124);
    EXPECT_EQ(UnitCatalogue(UnitCategory::Time).front(), 119);
    // Position 4 is the fluid ounce and 5 the pint. Swapping them would turn 1 ounce into 2 cups
    // instead of 0.125.
    EXPECT_EQ(UnitCatalogue(UnitCategory::Volume)[4], 132);
    EXPECT_EQ(UnitCatalogue(UnitCategory::Volume)[5], 131);
}

TEST(UnitCatalogue, UsesEveryUnitLabelOnce)
{
    // Indexed by identifier, so 142 slots reach up to 141; at() throws for a larger one.
    std::vector<int> seen(142, 0);
    for (int c = 0; c < kCategoryCount; ++c)
        for (auto id : UnitCatalogue(static_cast<UnitCategory>(c)))
            ++seen.at(id);
    // A count of 0 means a label no category uses, 2 one that is listed twice.
    for (int id = 102; id <= 141; ++id)
        EXPECT_EQ(seen[static_cast<size_t>(id)], 1) << id;
}

} // namespace
