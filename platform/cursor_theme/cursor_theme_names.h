#pragma once

// The names under which a desktop's cursor theme files each pointer shape,
// for the back ends that draw the pointer from the theme themselves.

#include "platform/win/cursor.h"

// The newer name first; then the classic cursor font's, which older themes
// carry and which an X server has even without a theme.
struct CursorThemeNames {
    const char* themed;
    const char* classic;
};

CursorThemeNames CursorThemeNamesOf(CursorShape shape);
