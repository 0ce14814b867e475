#pragma once

// A dialog with one of every control the platform paints, laid out as a
// small converter form with a menu bar, and the state that the screenshots,
// the repaint tests and the painting benchmark put it in. Free of any test
// framework, so that the benchmark can use it too.

#include "platform/dialog/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/resources.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

#include <array>
#include <span>
#include <string_view>

namespace every_control {

enum Control : int {
    IDC_UNITS = 400,
    IDC_AREA,
    IDC_DISTANCE,
    IDC_SPEED,
    IDC_FROM_LABEL,
    IDC_FROM,
    IDC_TO_LABEL,
    IDC_TO,
    IDC_VALUE_LABEL,
    IDC_VALUE,
    IDC_RESULT_LABEL,
    IDC_RESULT,
    IDC_CALCULATE,
    IDC_EXIT,
    IDC_CLOCK_LABEL,
    IDC_CLOCK,
};

inline constexpr WORD kMenuId = 129;
inline constexpr WORD ID_FILE_EXIT = 32771;
inline constexpr WORD ID_FILE_SAVE = 32772;
inline constexpr WORD ID_HELP_ABOUT = 32773;

inline constexpr MenuTemplateItem kMenuItems[] = {
    {MF_POPUP, 0, "&File"},
    {MF_GRAYED, ID_FILE_SAVE, "&Save"},
    {MF_SEPARATOR, 0, ""},
    {MF_END, ID_FILE_EXIT, "E&xit"},
    {MF_POPUP | MF_END, 0, "&Help"},
    {MF_END, ID_HELP_ABOUT, "&About"},
};
inline constexpr MenuTemplate kMenu{0, 0, kMenuItems, std::size(kMenuItems)};

inline const MenuTemplate* FindMenu(UINT id) { return id == kMenuId ? &kMenu : nullptr; }
inline constexpr ResourceModule kResources{nullptr, nullptr, &FindMenu, nullptr};

inline constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
inline constexpr DWORD kLabel = kChild | WS_GROUP | SS_LEFT;
inline constexpr DWORD kList = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
inline constexpr DWORD kBox = kChild | WS_TABSTOP | WS_BORDER | ES_LEFT;
inline constexpr DWORD kPush = kChild | WS_TABSTOP | BS_PUSHBUTTON;

inline constexpr DialogItemTemplate kItems[] = {
    {0, 0, kChild | BS_GROUPBOX, 7, 7, 64, 62, IDC_UNITS, "Button", "Units"},
    {0, 0, kChild | WS_GROUP | BS_AUTORADIOBUTTON, 15, 22, 44, 10, IDC_AREA, "Button", "&Area"},
    {0, 0, kChild | BS_AUTORADIOBUTTON, 15, 36, 44, 10, IDC_DISTANCE, "Button", "&Distance"},
    {0, 0, kChild | BS_AUTORADIOBUTTON, 15, 50, 44, 10, IDC_SPEED, "Button", "&Speed"},
    {0, 0, kLabel, 80, 9, 58, 8, IDC_FROM_LABEL, "Static", "&Original Unit:"},
    {0, 0, kList, 140, 7, 96, 104, IDC_FROM, "ComboBox", ""},
    {0, 0, kLabel, 80, 26, 58, 8, IDC_TO_LABEL, "Static", "Destination &Unit:"},
    {0, 0, kList, 140, 24, 96, 60, IDC_TO, "ComboBox", ""},
    {0, 0, kLabel, 80, 44, 58, 8, IDC_VALUE_LABEL, "Static", "&Enter Value:"},
    {0, 0, kBox, 140, 42, 96, 14, IDC_VALUE, "Edit", ""},
    {0, 0, kLabel, 80, 62, 58, 8, IDC_RESULT_LABEL, "Static", "&Result:"},
    {0, 0, kBox | ES_READONLY | ES_NUMBER, 140, 60, 96, 14, IDC_RESULT, "Edit", ""},
    {0, 0, kPush | WS_GROUP, 140, 80, 46, 14, IDC_CALCULATE, "Button", "&Calculate"},
    {0, 0, kPush, 190, 80, 46, 14, IDC_EXIT, "Button", "E&xit"},
    {0, 0, kLabel, 7, 84, 48, 8, IDC_CLOCK_LABEL, "Static", "Current Time:"},
    {0, 0, kLabel, 56, 84, 40, 8, IDC_CLOCK, "Static", ""},
};

inline DialogTemplate Template()
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFONT | WS_VISIBLE;
    t.cx = 244;
    t.cy = 100;
    t.menu = kMenuId;
    t.title = "Every Control";
    t.items = kItems;
    t.cDlgItems = static_cast<WORD>(t.items.size());
    return t;
}

inline INT_PTR DialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

// More units than the first list shows at once, so that it scrolls.
inline constexpr std::array<std::string_view, 15> kUnits = {
    "Angstroms", "Centimeters", "Chains",      "Feet",  "Furlongs",     "Inches",  "Kilometers", "Light Years",
    "Meters",    "Miles",       "Millimeters", "Nautical Miles", "Parsecs", "Rods", "Yards"};

inline void AddItems(HWND combo, std::span<const std::string_view> items)
{
    for (const std::string_view item : items) {
        const std::string text(item);
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

// A category checked, a unit chosen in each list, a value with part of it
// selected in the focused box, a result and the time.
inline void FillIn(HWND dialog)
{
    SendMessage(GetDlgItem(dialog, IDC_DISTANCE), BM_SETCHECK, BST_CHECKED);
    AddItems(GetDlgItem(dialog, IDC_FROM), kUnits);
    SendMessage(GetDlgItem(dialog, IDC_FROM), CB_SETCURSEL, 3);
    AddItems(GetDlgItem(dialog, IDC_TO), std::span(kUnits).first(4));
    SendMessage(GetDlgItem(dialog, IDC_TO), CB_SETCURSEL, 1);
    SetWindowText(GetDlgItem(dialog, IDC_VALUE), "1234.5");
    SetWindowText(GetDlgItem(dialog, IDC_RESULT), "37627.56");
    SetWindowText(GetDlgItem(dialog, IDC_CLOCK), "09:05:07");
    SetFocus(GetDlgItem(dialog, IDC_VALUE));
    SendMessage(GetDlgItem(dialog, IDC_VALUE), EM_SETSEL, 2, 5);
}

} // namespace every_control
