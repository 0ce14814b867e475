#pragma once

// Reference arithmetic for the conversion tests, independent of the code under
// test: a product or sum of two doubles is exact in binary128 (113-bit
// significand) for the magnitudes used here, so rounding it to double gives the
// correctly rounded IEEE result that one double operation must produce.

#include <cstdlib>
#include <string>

inline double RefMul(double a, double b)
{
    return static_cast<double>(static_cast<__float128>(a) * static_cast<__float128>(b));
}

inline double RefAdd(double a, double b)
{
    return static_cast<double>(static_cast<__float128>(a) + static_cast<__float128>(b));
}

// A factor as the tables store it: "f" for a 32-bit float, "d" for a double.
inline double StoredFactor(const std::string& text, char width)
{
    return width == 'f' ? static_cast<double>(std::strtof(text.c_str(), nullptr))
                        : std::strtod(text.c_str(), nullptr);
}
