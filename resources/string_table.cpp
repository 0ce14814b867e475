/*
 * Finds the program's texts by number with a binary search over one constant table. The entries
 * view string literals, so a lookup allocates nothing and the returned view stays valid for the
 * whole run. The search depends on ascending numbers, so a new row has to go in at its place and
 * not at the end of its topic.
 */
#include "resources/string_table.h"

#include "resources/resource_ids.h"

#include <algorithm>
#include <iterator>

namespace {

struct StringEntry {
    std::uint32_t id;
    std::string_view text;
};

// English (United States). Kept sorted by identifier.
constexpr StringEntry kStrings[] = {
    {IDS_SYS_ABOUT, "&About Quantaro"},

    // Unit labels. Their order here is by identifier; the lists show them in
    // the catalogue's order.
    {102, "Acres"},
    {103, "Hectares"},
    {104, "Sq. Feet"},
    {105, "Sq. Meters"},
    {106, "Sq. Miles"},
    {107, "Sq. Yards"},
    {108, "Centimeters"},
    {109, "Feet"},
    {110, "Inches"},
    {111, "Kilometers"},
    {112, "Meters"},
    {113, "Miles"},
    {114, "Yards"},
    {115, "Kilometers/Hour"},
    {116, "Kilometers/Minute"},
    {117, "Miles/Hour"},
    {118, "Miles/Minute"},
    {119, "Days"},
    {120, "Hours"},
    {121, "Minutes"},
    {122, "Seconds"},
    {123, "Weeks"},
    {124, "Degrees Celsius"},
    {125, "Degrees Fahrenheit"},
    {126, "Degrees Kelvin"},
    {127, "Cups (US)"},
    {128, "Gallons (US)"},
    {129, "Liters"},
    {130, "Milliliters (ml)"},
    {131, "Pints (US)"},
    {132, "Ounces (US Fluid)"},
    {133, "Quarts (US)"},
    {134, "Tablespoons (US)"},
    {135, "Teaspoons (US)"},
    {136, "Grams"},
    {137, "Kilograms"},
    {138, "Lbs (US Pounds)"},
    {139, "Milligrams (mg)"},
    {140, "Ounces (US Weight)"},
    {141, "Tons (US)"},

    // Tooltips
    {IDS_TIP_CALCULATE, "Perform the conversion"},
    {IDS_TIP_FROM_UNIT, "Unit to convert from"},
    {IDS_TIP_TO_UNIT, "Unit to convert to"},
    {IDS_TIP_VALUE, "Number of units to convert"},
    {IDS_TIP_RESULT, "Conversion result"},
    {IDS_TIP_AREA, "Area units"},
    {IDS_TIP_DISTANCE, "Distance units"},
    {IDS_TIP_SPEED, "Speed units"},
    {IDS_TIP_TEMPERATURE, "Temperature units"},
    {IDS_TIP_TIME, "Time units"},
    {IDS_TIP_VOLUME, "Volume units"},
    {IDS_TIP_WEIGHT, "Weight units"},

    // Messages of the data exchange
    {IDS_UNSUPPORTED_OPERATION, "An unsupported operation was attempted."},
    {IDP_INTERNAL_ERROR, "Internal application error."},
    {IDP_ENTER_NUMBER, "Please enter a number."},
    {IDP_ENTER_NUMBER_RANGE, "Please enter a number between %1 and %2."},
};

// Stops the build if a row is out of order, since the binary search could then miss entries that
// exist. Equal neighbours pass this test, and the lookup would return the first of them.
static_assert(std::ranges::is_sorted(kStrings, {}, &StringEntry::id));

} // namespace

std::string_view LookupString(std::uint32_t id)
{
    // Gives the first entry whose number is not below the wanted one: 142 lands on its own row,
    // 154 on the row of 61473, and 61716 on the end.
    const auto* it = std::ranges::lower_bound(kStrings, id, {}, &StringEntry::id);
    // The end is tested first because there is no entry to read there. No row has an empty text,
    // so an empty view always means an unknown number.
    if (it == std::end(kStrings) || it->id != id)
        return {};
    return it->text;
}
