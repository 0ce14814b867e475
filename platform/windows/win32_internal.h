#pragma once

// What the layer's own files share: Windows speaks UTF-16, the layer's
// face UTF-8.

#include "platform/windows/win32.h"

#include <string>
#include <string_view>

namespace win32 {

// The windows' class and procedure (win32_window.cpp).
void StartWindows(Events& events);
void StopWindows();

// A character from one UTF-16 unit, or from a surrogate pair; U+FFFD for a
// lone surrogate.
constexpr char32_t CodePointOf(wchar_t high, wchar_t low)
{
    const auto h = static_cast<char32_t>(high), l = static_cast<char32_t>(low);
    if (l >= 0xDC00 && l <= 0xDFFF)
        return h >= 0xD800 && h <= 0xDBFF ? 0x10000 + ((h - 0xD800) << 10) + (l - 0xDC00) : 0xFFFD;
    return l >= 0xD800 && l <= 0xDBFF ? 0xFFFD : l;
}

// Invalid UTF-8 becomes U+FFFD, and a lone surrogate the same.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

} // namespace win32
