#include "conversion/conversion_tables.h"

#include <array>

namespace {

// A factor stored as a 32-bit float enters the arithmetic with its exact float
// value, which is not the double of the same decimal (1/60 as a float is
// 0.01666666753590107). Writing it as F32(literal) keeps the storage width in
// the table where it can be read.
constexpr double F32(float factor) { return static_cast<double>(factor); }

// The diagonal of every matrix: never read, since equal indices convert nothing.
constexpr double none = 0.0;

// These are the system's own constants, not textbook values, and the two
// directions of a pair are generally not reciprocal (Acres to Hectares is
// 0.404687, Hectares to Acres 2.471). Do not "correct" them.

// Acres, Hectares, Sq. Feet, Sq. Meters, Sq. Miles, Sq. Yards
constexpr double kArea[] = {
    none,        0.404687,             F32(43560),  4046.856421,    0.0015625,  F32(4840),
    2.471,     none,                   107639.1,    F32(10000),     0.00386,    11959.9,
    2.2957e-5, 9.290304359661127e-6, none,          0.0929,         3.58701e-8, 0.1111,
    0.000247,  0.0001,               10.7639,     none,             3.861e-7,   1.19599,
    F32(640),  258.999,              27878400,    F32(2589988),   none,         3098000,
    0.000207,  8.3613e-5,            F32(9),      0.8361,         3.228e-7,   none,
};

// Centimeters, Feet, Inches, Kilometers, Meters, Miles, Yards
constexpr double kDistance[] = {
    none,          0.03281,   0.3937,     1e-5,                 0.01,       6.2137e-6, 0.01094,
    30.48,       none,        F32(12),    0.0003048,            0.3048,     0.000189,  0.333333,
    2.54,        0.08333,   none,         2.54000508001016e-5,  0.0254,     1.578e-5,  0.0278,
    F32(100000), 3280.84,   39370,      none,                   F32(1000),  0.62137,   1093.61,
    F32(100),    3.28084,   39.3701,    0.001,                none,         0.000621,  1.0936,
    F32(160934), F32(5280), F32(63360), 1.609344,             1609.344,   none,        F32(1760),
    91.44,       F32(3),    F32(36),    0.0009144,            0.9144,     0.0005682, none,
};

// Kilometers/Hour, Kilometers/Minute, Miles/Hour, Miles/Minute
constexpr double kSpeed[] = {
    none,      F32(0.016666668f), 0.62137, 0.010356469686613226,
    F32(60), none,                37.2823, 0.62137,
    1.6093,  0.0268,            none,      0.01667,
    96.558,  1.6093,            F32(60), none,
};

// Days, Hours, Minutes, Seconds, Weeks: every factor is a float.
constexpr double kTime[] = {
    none,                 F32(24),            F32(1440),         F32(86400),  F32(0.14285715f),
    F32(0.041666668f),  none,                 F32(60),           F32(3600),   F32(0.005952381f),
    F32(0.00069444446f),F32(0.016666668f),  none,                F32(60),     F32(9.920635e-5f),
    F32(1.1574074e-5f), F32(0.00027777778f),F32(0.016666668f), none,          F32(1.6534392e-6f),
    F32(7),             F32(168),           F32(10080),        F32(604800), none,
};

// Cups, Gallons, Liters, Milliliters, Ounces (Fluid), Pints, Quarts,
// Tablespoons, Teaspoons (all US). The three cells of 2 double the value;
// v * 2 and v + v are the same double.
constexpr double kVolume[] = {
    none,        0.0625,     0.236588,    236.588,   F32(8),   0.5,     0.25,     F32(16),  F32(48),
    F32(16),   none,         3.7854,      3785.4,    F32(128), F32(8),  F32(4),   F32(256), F32(768),
    4.2268,    0.26417,    none,          F32(1000), 33.81402, 2.1134,  1.0567,   67.6288,  202.8864,
    0.00422,   0.00026417, F32(0.001f), none,        0.0338,   0.00211, 0.001055, 0.06752,  0.20256,
    0.125,     0.00781,    0.02957,     29.57,     none,       0.0625,  0.0312,   2,        F32(6),
    2,         0.125,      0.473176,    473.176,   F32(16),  none,      0.5,      F32(32),  F32(96),
    F32(4),    0.25,       0.94635,     946.35,    F32(32),  2,       none,       F32(64),  F32(192),
    0.0625,    0.00390625, 0.014786,    14.78675,  0.5,      0.03125, 0.015625, none,       F32(3),
    0.0208333, 0.0013025,  0.004930493, 4.930493,  0.16667,  0.01042, 0.00521,  F32(0.33333334f), none,
};

// Grams, Kilograms, Lbs (US Pounds), Milligrams, Ounces (US Weight), Tons (US)
constexpr double kWeight[] = {
    none,          0.001,     0.002205,  F32(1000),   0.03527,   1.1025e-6,
    F32(1000),   none,        2.20462,   1000000,     35.27396,  0.001102,
    453.59,      0.45359,   none,        F32(453590), F32(16),   0.0005,
    0.001,       1e-6,      2.205e-6,  none,          3.527e-5,  1.1025e-9,
    28.3495,     0.0283495, 0.0625,    28349.5,     none,        3.125e-5,
    F32(907185), 907.185,   F32(2000), 907185000,   F32(32000), none,
};

// Temperature converts by offset formulas, written here in the same
// three-step form as every other cell. The Kelvin offset is deliberately 273,
// not 273.15, and Fahrenheit to Celsius multiplies by the double nearest 5/9
// rather than dividing by 1.8.
constexpr double kFahrenheitPerCelsiusDegree = 1.8;
constexpr double kCelsiusPerFahrenheitDegree = 0.5555555555555556;
constexpr double kFreezing = 32;
constexpr double kKelvinOffset = 273;

// Celsius, Fahrenheit, Kelvin
constexpr ConversionStep kTemperature[] = {
    {},                                                  // Celsius to Celsius
    {kNoOffset, kFahrenheitPerCelsiusDegree, kFreezing}, // (v * 1.8) + 32
    {kKelvinOffset, 1, kNoOffset},                       // v + 273
    {-kFreezing, kCelsiusPerFahrenheitDegree, kNoOffset},     // (v - 32) * 5/9
    {},
    {-kFreezing, kCelsiusPerFahrenheitDegree, kKelvinOffset}, // ((v - 32) * 5/9) + 273
    {-kKelvinOffset, 1, kNoOffset},                           // v - 273
    {-kKelvinOffset, kFahrenheitPerCelsiusDegree, kFreezing}, // ((v - 273) * 1.8) + 32
    {},
};

template <std::size_t Cells>
constexpr std::array<ConversionStep, Cells> StepsOf(const double (&factors)[Cells])
{
    std::array<ConversionStep, Cells> steps{};
    for (std::size_t i = 0; i < Cells; ++i)
        steps[i] = {kNoOffset, factors[i], kNoOffset};
    return steps;
}

constexpr auto kAreaSteps = StepsOf(kArea);
constexpr auto kDistanceSteps = StepsOf(kDistance);
constexpr auto kSpeedSteps = StepsOf(kSpeed);
constexpr auto kTimeSteps = StepsOf(kTime);
constexpr auto kVolumeSteps = StepsOf(kVolume);
constexpr auto kWeightSteps = StepsOf(kWeight);

} // namespace

constinit const CategoryTable kCategoryTables[7] = {
    {6, kAreaSteps.data()}, {7, kDistanceSteps.data()}, {4, kSpeedSteps.data()}, {3, kTemperature},
    {5, kTimeSteps.data()}, {9, kVolumeSteps.data()},   {6, kWeightSteps.data()},
};
