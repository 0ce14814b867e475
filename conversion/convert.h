#pragma once

#include <cstdint>
#include <optional>

// The seven measurement categories, in the order of the category radio buttons.
enum class UnitCategory : int { Area, Distance, Speed, Temperature, Time, Volume, Weight };

// Converts a value from the unit at fromIndex to the unit at toIndex of the
// category (indices are positions in the category's unit list). Returns no
// value when there is no category, the two units are the same, or an index is
// outside the category's list; the caller then keeps its previous result.
std::optional<double> ConvertUnits(std::optional<UnitCategory> category, std::int32_t fromIndex,
                                   std::int32_t toIndex, float value);
