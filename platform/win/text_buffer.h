#pragma once

// WM_GETTEXT's answer for a window that keeps its text its own way: as much
// of the text as fits in the caller's buffer of `capacity` characters with
// its terminating NUL; the number of characters copied.

#include "platform/win/win_types.h"

#include <algorithm>
#include <cstring>
#include <string_view>

inline LRESULT CopyTextToBuffer(std::string_view text, WPARAM capacity, LPARAM buffer)
{
    if (capacity == 0 || !buffer)
        return 0;
    const std::size_t n = std::min<std::size_t>(text.size(), capacity - 1);
    char* out = reinterpret_cast<char*>(buffer);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}
