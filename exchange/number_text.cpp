#include "exchange/number_text.h"
// Placeholder until the number text rules land.
std::optional<double> ParseNumberText(std::string_view) { return std::nullopt; }
float NarrowToFloat(double value) { return static_cast<float>(value); }
bool IsValueInRange(float) { return false; }
std::string FormatNumberText(double, int) { return {}; }
std::string BuildRangeMessage() { return {}; }
