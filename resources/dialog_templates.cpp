#include "resources/dialog_templates.h"

#include "platform/win/messages.h"
#include "resources/resource_ids.h"

#include <iterator>

namespace {

// IDD_MAIN, in template order: the order is the creation order, the z-order
// and the tab order.
constexpr DialogItemTemplate kMainItems[] = {
    // help, ex style, style,  x,   y,   w,   h,  identifier,       class,      text
    {0, 0, 0x50000007, 7, 7, 80, 124, IDC_UNITS_GROUP, "Button", "Units"},
    {0, 0, 0x50020009, 19, 26, 31, 10, IDC_AREA, "Button", "&Area"},
    {0, 0, 0x50000009, 19, 40, 44, 10, IDC_DISTANCE, "Button", "&Distance"},
    {0, 0, 0x50000009, 19, 54, 37, 10, IDC_SPEED, "Button", "&Speed"},
    {0, 0, 0x50000009, 19, 68, 56, 10, IDC_TEMPERATURE, "Button", "&Temperature"},
    {0, 0, 0x50000009, 19, 82, 31, 10, IDC_TIME, "Button", "T&ime"},
    {0, 0, 0x50000009, 19, 96, 39, 10, IDC_VOLUME, "Button", "&Volume"},
    {0, 0, 0x50000009, 19, 110, 39, 10, IDC_WEIGHT, "Button", "&Weight"},
    {0, 0, 0x50020000, 101, 24, 41, 8, IDC_FROM_LABEL, "Static", "&Original Unit:"},
    {0, 0, 0x50210003, 147, 22, 147, 104, IDC_FROM_UNIT, "ComboBox", ""},
    {0, 0, 0x50020000, 89, 42, 53, 8, IDC_TO_LABEL, "Static", "Destination &Unit:"},
    {0, 0, 0x50210003, 147, 39, 147, 94, IDC_TO_UNIT, "ComboBox", ""},
    {0, 0, 0x50020000, 105, 61, 40, 8, IDC_VALUE_LABEL, "Static", "&Enter Value:"},
    {0, 0, 0x50810000, 147, 59, 189, 14, IDC_VALUE, "Edit", ""},
    {0, 0, 0x50020000, 121, 80, 23, 8, IDC_RESULT_LABEL, "Static", "&Result:"},
    {0, 0, 0x50812800, 147, 77, 189, 14, IDC_RESULT, "Edit", ""},
    {0, 0, 0x50010000, 162, 100, 65, 14, IDC_CALCULATE, "Button", "&Calculate"},
    {0, 0, 0x50010000, 257, 125, 65, 14, IDC_EXIT, "Button", "E&xit"},
    {0, 0, 0x50020000, 32, 138, 43, 8, -1, "Static", "Current Time:"},
    {0, 0, 0x50020000, 77, 138, 62, 8, IDC_CLOCK, "Static", ""},
};

// IDD_ABOUT. The contact details are placeholders on a reserved example domain.
constexpr DialogItemTemplate kAboutItems[] = {
    {0, 0x00020201, 0x50000003, 67, 13, 28, 26, -1, "Static", "", IDI_APP},
    {0, 0, 0x50020080, 7, 44, 129, 12, -1, "Static", "Quantaro by Pellwick"},
    {0, 0, 0x50020000, 7, 98, 119, 8, -1, "Static", "Copyright (C) 2026 Pellwick"},
    {0, 0, 0x50030001, 69, 109, 50, 14, IDOK, "Button", "OK"},
    {0, 0, 0x50020000, 7, 57, 133, 37, -1, "Static",
     "Contact Information -\nThe Quantaro developers\nEmail : quantaro@example.com\n"
     "Homepage : www.example.com/quantaro"},
};

} // namespace

const DialogTemplate kMainDialog = {
    .dlgVer = 1,
    .signature = 0xFFFF,
    .helpId = 0,
    .exStyle = 0x00040000, // WS_EX_APPWINDOW
    .style = 0x90CE0040,   // WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | DS_SETFONT
    .cDlgItems = static_cast<WORD>(std::size(kMainItems)),
    .x = 0,
    .y = 0,
    .cx = 360,
    .cy = 153,
    .menu = IDR_MAIN_MENU,
    .windowClass = {},
    .title = "Quantaro",
    .font = {8, 0, 0, 1, "MS Sans Serif"},
    .items = kMainItems,
};

const DialogTemplate kAboutDialog = {
    .dlgVer = 1,
    .signature = 0xFFFF,
    .helpId = 0,
    .exStyle = 0,
    .style = 0x80C800C0, // WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT
    .cDlgItems = static_cast<WORD>(std::size(kAboutItems)),
    .x = 0,
    .y = 0,
    .cx = 147,
    .cy = 130,
    .menu = 0,
    .windowClass = {},
    .title = "About Quantaro",
    .font = {8, 0, 0, 1, "MS Sans Serif"},
    .items = kAboutItems,
};
