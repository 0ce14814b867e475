#pragma once

#include <cstdint>
#include <optional>

// The seven measurement categories, in the order of the category radio buttons.
enum class UnitCategory : int { Area, Distance, Speed, Temperature, Time, Volume, Weight };

// The arithmetic of ConvertUnits, compiled where no operation is fused or
// widened: writes the result and returns true, or returns false for no
// conversion. ConvertUnits wraps it inline so that the caller builds the
// optional itself, which saves a costly round trip of the optional through
// memory on every call.
bool ConvertUnitsInto(std::optional<UnitCategory> category, std::int32_t fromIndex, std::int32_t toIndex,
                      float value, double& result);

// Converts a value from the unit at fromIndex to the unit at toIndex of the
// category (indices are positions in the category's unit list). Returns no
// value when there is no category, the two units are the same, or an index is
// outside the category's list; the caller then keeps its previous result.
inline std::optional<double> ConvertUnits(std::optional<UnitCategory> category, std::int32_t fromIndex,
                                          std::int32_t toIndex, float value)
{
    double result;
    if (!ConvertUnitsInto(category, fromIndex, toIndex, value, result))
        return std::nullopt;
    return result;
}
