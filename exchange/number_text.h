#pragma once

#include <optional>
#include <string>
#include <string_view>

std::optional<double> ParseNumberText(std::string_view text);
float NarrowToFloat(double value);
bool IsValueInRange(float value);
std::string FormatNumberText(double value, int precision);
std::string BuildRangeMessage();
