#pragma once

#include <cstdint>
#include <string_view>

// The text of string resource `id`, or an empty text when the program has none.
std::string_view LookupString(std::uint32_t id);
