#pragma once

// Our in-code form of an extended dialog template: every field of the
// header and of each item, as constant data.

#include "platform/win/win_types.h"

#include <span>
#include <string_view>

struct DialogFont {
    WORD pointSize = 8;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 1;
    std::string_view typeface = "MS Sans Serif";
};

struct DialogItemTemplate {
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    int id = -1;
    std::string_view windowClass; // "Button", "Static", "Edit", "ComboBox", ...
    std::string_view text;
    WORD textOrdinal = 0; // a resource number in place of the text (an icon of a static)
    std::span<const BYTE> creationData;
};

struct DialogTemplate {
    WORD dlgVer = 1;
    WORD signature = 0xFFFF;
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    WORD cDlgItems = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    WORD menu = 0;                // menu resource number, 0 for none
    std::string_view windowClass; // empty for the default dialog class
    std::string_view title;
    DialogFont font;
    std::span<const DialogItemTemplate> items;
};
