// Every off-diagonal cell of every factor matrix, typed again from the
// published tables: a trailing "f" marks a factor stored as a 32-bit float.
// Each cell is checked against a binary128 reference product, so a mistyped
// constant, a wrong storage width or a transposed cell fails.

#include "conversion/convert.h"
#include "tests/conversion/exact_reference.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// One category's factors, with the source unit as the row and the target unit as the column, both
// numbered as ConvertUnits takes them. In Area, row 1 column 0 holds 2.471, so 1 hectare gives
// 2.471 acres. The cells stay text because the trailing "f" carries the storage width.
struct Matrix {
    UnitCategory category;
    std::vector<std::vector<std::string>> cells; // "-" on the diagonal
};

// Temperature has no matrix, because its conversions add an offset that a single factor cannot
// express; TemperatureFormulasRoundEachStep covers it.
const std::vector<Matrix>& PublishedMatrices()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<Matrix> matrices = {
        {UnitCategory::Area,
         {
             {"-", "0.404687", "43560f", "4046.856421", "0.0015625", "4840f"},
             {"2.471", "-", "107639.1", "10000f", "0.00386", "11959.9"},
             {"2.2957e-5", "9.290304359661127e-6", "-", "0.0929", "3.58701e-8", "0.1111"},
             {"0.000247", "0.0001", "10.7639", "-", "3.861e-7", "1.19599"},
             {"640f", "258.999", "27878400", "2589988f", "-", "3098000"},
             {"0.000207", "8.3613e-5", "9f", "0.8361", "3.228e-7", "-"},
         }},
        {UnitCategory::Distance,
         {
             {"-", "0.03281", "0.3937", "1e-5", "0.01", "6.2137e-6", "0.01094"},
             {"30.48", "-", "12f", "0.0003048", "0.3048", "0.000189", "0.333333"},
             {"2.54", "0.08333", "-", "2.54000508001016e-5", "0.0254", "1.578e-5", "0.0278"},
             {"100000f", "3280.84", "39370", "-", "1000f", "0.62137", "1093.61"},
             {"100f", "3.28084", "39.3701", "0.001", "-", "0.000621", "1.0936"},
             {"160934f", "5280f", "63360f", "1.609344", "1609.344", "-", "1760f"},
             {"91.44", "3f", "36f", "0.0009144", "0.9144", "0.0005682", "-"},
         }},
        {UnitCategory::Speed,
         {
             {"-", "0.016666668f", "0.62137", "0.010356469686613226"},
             {"60f", "-", "37.2823", "0.62137"},
             {"1.6093", "0.0268", "-", "0.01667"},
             {"96.558", "1.6093", "60f", "-"},
         }},
        {UnitCategory::Time,
         {
             {"-", "24f", "1440f", "86400f", "0.14285715f"},
             {"0.041666668f", "-", "60f", "3600f", "0.005952381f"},
             {"0.00069444446f", "0.016666668f", "-", "60f", "9.920635e-5f"},
             {"1.1574074e-5f", "0.00027777778f", "0.016666668f", "-", "1.6534392e-6f"},
             {"7f", "168f", "10080f", "604800f", "-"},
         }},
        {UnitCategory::Volume,
         {
             {"-", "0.0625", "0.236588", "236.588", "8f", "0.5", "0.25", "16f", "48f"},
             {"16f", "-", "3.7854", "3785.4", "128f", "8f", "4f", "256f", "768f"},
             {"4.2268", "0.26417", "-", "1000f", "33.81402", "2.1134", "1.0567", "67.6288", "202.8864"},
             {"0.00422", "0.00026417", "0.001f", "-", "0.0338", "0.00211", "0.001055", "0.06752", "0.20256"},
             {"0.125", "0.00781", "0.02957", "29.57", "-", "0.0625", "0.0312", "2", "6f"},
             {"2", "0.125", "0.473176", "473.176", "16f", "-", "0.5", "32f", "96f"},
             {"4f", "0.25", "0.94635", "946.35", "32f", "2", "-", "64f", "192f"},
             {"0.0625", "0.00390625", "0.014786", "14.78675", "0.5", "0.03125", "0.015625", "-", "3f"},
             {"0.0208333", "0.0013025", "0.004930493", "4.930493", "0.16667", "0.01042", "0.00521", "0.33333334f", "-"},
         }},
        {UnitCategory::Weight,
         {
             {"-", "0.001", "0.002205", "1000f", "0.03527", "1.1025e-6"},
             {"1000f", "-", "2.20462", "1000000", "35.27396", "0.001102"},
             {"453.59", "0.45359", "-", "453590f", "16f", "0.0005"},
             {"0.001", "1e-6", "2.205e-6", "-", "3.527e-5", "1.1025e-9"},
             {"28.3495", "0.0283495", "0.0625", "28349.5", "-", "3.125e-5"},
             {"907185f", "907.185", "2000f", "907185000", "32000f", "-"},
         }},
    };
    return matrices;
}

// Values whose low bits make a wrong width or constant visible in the product.
constexpr float kProbeValues[] = {1.0f, -0.0f, 0.1f, 3.14159265f, -98.6f, 1e12f, 1e-12f, 123456.7f};

TEST(FactorTable, EveryCellMatchesThePublishedFactorAtItsWidth)
{
    // Counts cells, not probe values, so a row or matrix dropped from the table shows in the final
    // total.
    int checked = 0;
    for (const Matrix& m : PublishedMatrices()) {
        const auto n = static_cast<std::int32_t>(m.cells.size());
        for (std::int32_t from = 0; from < n; ++from) {
            // Stops the test at a row of the wrong length, since the inner loop would otherwise
            // index past its end.
            ASSERT_EQ(m.cells[static_cast<size_t>(from)].size(), static_cast<size_t>(n));
            for (std::int32_t to = 0; to < n; ++to) {
                const std::string& text = m.cells[static_cast<size_t>(from)][static_cast<size_t>(to)];
                // ConvertUnits returns an empty optional for a unit to itself, so the diagonal has
                // no factor to compare. Checking the dash also catches a row whose cells have
                // slipped sideways.
                if (from == to) {
                    EXPECT_EQ(text, "-");
                    continue;
                }
                // strtof stops at the trailing "f", so the suffix does not disturb the number.
                // "0.016666668f" is rounded to a float and widened to 0.01666666753590107, while
                // "1e-5" ends in a digit and is read as a double.
                const double factor = StoredFactor(text, text.back() == 'f' ? 'f' : 'd');
                for (float v : kProbeValues) {
                    const auto got = ConvertUnits(m.category, from, to, v);
                    ASSERT_TRUE(got.has_value());
                    // The probe is widened before multiplying, because a product rounded to float
                    // would lose the low bits under test. For 0.1f and 2.471 the result is
                    // 0.24710000368207694, not 0.2471, since the float 0.1 lies slightly above a
                    // tenth.
                    const double want = RefMul(static_cast<double>(v), factor);
                    // Compared as bits, so that -0.0 must stay -0.0.
                    EXPECT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(want))
                        << "category " << static_cast<int>(m.category) << " cell " << from << "," << to
                        << " (" << text << ") value " << v << ": got " << *got << " want " << want;
                }
                ++checked;
            }
        }
    }
    // 6x5 + 7x6 + 4x3 + 5x4 + 9x8 + 6x5 off-diagonal cells
    EXPECT_EQ(checked, 206);
}

// The eleven fractional 32-bit factors enter with these exact widened values,
// not with the doubles of the fractions they approximate.
TEST(FactorTable, FractionalFloatFactorsEnterWithTheirWidenedValue)
{
    struct Case {
        UnitCategory category;
        std::int32_t from, to;
        // The stored float written out as a double. For one sixtieth that is 0.01666666753590107,
        // whereas the double nearest the fraction is 0.016666666666666666.
        double widened;
    };
    const Case cases[] = {
        {UnitCategory::Speed, 0, 1, 0.01666666753590107},
        {UnitCategory::Time, 2, 1, 0.01666666753590107},
        {UnitCategory::Time, 3, 2, 0.01666666753590107},
        {UnitCategory::Time, 1, 0, 0.0416666679084301},
        {UnitCategory::Time, 2, 0, 0.0006944444612599909},
        {UnitCategory::Time, 3, 0, 1.1574074051168282e-5},
        {UnitCategory::Time, 0, 4, 0.1428571492433548},
        {UnitCategory::Time, 1, 4, 0.0059523810632526875},
        {UnitCategory::Time, 2, 4, 9.920635056914762e-5},
        {UnitCategory::Time, 3, 1, 0.00027777778450399637},
        {UnitCategory::Time, 3, 4, 1.6534391988898278e-6},
        {UnitCategory::Volume, 3, 2, 0.0010000000474974513},
        {UnitCategory::Volume, 8, 7, 0.3333333432674408},
    };
    // With a value of 1 the product is the factor itself, so this reads the stored constant
    // directly. An empty optional is unequal to any number and fails too.
    for (const Case& c : cases)
        EXPECT_EQ(ConvertUnits(c.category, c.from, c.to, 1.0f), c.widened) << c.from << "," << c.to;
}

// The expected values chain RefMul and RefAdd, so each intermediate result is rounded to double.
// Fusing a multiplication and an addition into a single rounding could change the last bit and
// fail here.
TEST(FactorTable, TemperatureFormulasRoundEachStep)
{
    // The double nearest 5/9, applied in one multiplication; multiplying by 5 and then dividing by
    // 9 would round twice.
    const double toCelsius = 0.5555555555555556;
    for (float v : kProbeValues) {
        const double w = static_cast<double>(v);
        // Rows are the source and columns the target: 0 Celsius, 1 Fahrenheit, 2 Kelvin.
        // Fahrenheit and Kelvin convert by way of Celsius, so 1 to 2 takes three rounded steps.
        // For the probe 1, the Celsius row gives 33.8 and 274.
        const double want[3][3] = {
            {0, RefAdd(RefMul(w, 1.8), 32), RefAdd(w, 273)},
            {RefMul(RefAdd(w, -32), toCelsius), 0, RefAdd(RefMul(RefAdd(w, -32), toCelsius), 273)},
            {RefAdd(w, -273), RefAdd(RefMul(RefAdd(w, -273), 1.8), 32), 0},
        };
        for (std::int32_t from = 0; from < 3; ++from)
            for (std::int32_t to = 0; to < 3; ++to) {
                // Skips the diagonal, whose zeros are only fillers; ConvertUnits returns no value
                // there and the assertion below would fail.
                if (from == to)
                    continue;
                const auto got = ConvertUnits(UnitCategory::Temperature, from, to, v);
                ASSERT_TRUE(got.has_value());
                EXPECT_EQ(*got, want[from][to]) << from << "->" << to << " of " << v;
            }
    }
}

} // namespace
