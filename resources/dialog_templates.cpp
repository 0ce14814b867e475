/*
 * Describes the main form and the About box as constant data: named style sums, one table of
 * controls for each dialog, and a template that takes its table. The assertions tie the style sums
 * to literal numbers, so a changed constant stops the build instead of altering a control. Item
 * counts come from the tables, so a new row needs no other edit here.
 */
#include "resources/dialog_templates.h"

#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "resources/resource_ids.h"

#include <iterator>

namespace {

// The styles that the templates give, by name; each is the number the form
// stores, which the assertions hold.
constexpr DWORD kControl = WS_CHILD | WS_VISIBLE;
constexpr DWORD kGroupBox = kControl | BS_GROUPBOX;
// WS_GROUP opens a group that runs to the next control with that style, here the "Original Unit"
// label. The seven buttons between exclude one another, so a radio button added outside that run
// would not belong to the choice.
constexpr DWORD kFirstRadio = kControl | WS_GROUP | BS_AUTORADIOBUTTON;
constexpr DWORD kRadio = kControl | BS_AUTORADIOBUTTON;
// SS_LEFT is 0 and adds no bits. A Static takes no focus, so a label's mnemonic moves on to the
// next control that does: each label with a mnemonic must stay right before its field in the
// table.
constexpr DWORD kLabel = kControl | WS_GROUP | SS_LEFT;
// CBS_DROPDOWNLIST lets the user pick an entry but not type one. The heights given to these lists,
// 104 and 94, include the opened list, not just the closed box.
constexpr DWORD kUnitList = kControl | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD kValueBox = kControl | WS_TABSTOP | WS_BORDER | ES_LEFT;
// ES_READONLY (0x800) and ES_NUMBER (0x2000) add 0x2800 to the value box's 0x50810000. A read-only
// box still takes the focus, so its text can be selected and copied.
constexpr DWORD kResultBox = kValueBox | ES_READONLY | ES_NUMBER;
constexpr DWORD kPushButton = kControl | WS_TABSTOP | BS_PUSHBUTTON;
// The low bits are read by the control's class: 3 is SS_ICON in a Static but CBS_DROPDOWNLIST in a
// ComboBox, so a style fits only the class it was made for.
constexpr DWORD kIcon = kControl | SS_ICON;
constexpr DWORD kIconFrame = WS_EX_STATICEDGE | WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME;
// SS_NOPREFIX shows an "&" as it stands instead of underlining the letter after it.
constexpr DWORD kPlainLabel = kLabel | SS_NOPREFIX;
constexpr DWORD kDefaultButton = kControl | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON;
// There is no WS_MAXIMIZEBOX: the window can be resized and minimised but has no maximise button.
constexpr DWORD kMainStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | DS_SETFONT;
// Without WS_VISIBLE, unlike the main form, the box starts hidden until it is shown.
constexpr DWORD kAboutStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

static_assert(kGroupBox == 0x50000007);
static_assert(kFirstRadio == 0x50020009);
static_assert(kRadio == 0x50000009);
static_assert(kLabel == 0x50020000);
static_assert(kUnitList == 0x50210003);
static_assert(kValueBox == 0x50810000);
static_assert(kResultBox == 0x50812800);
static_assert(kPushButton == 0x50010000);
static_assert(kIcon == 0x50000003 && kIconFrame == 0x00020201);
static_assert(kPlainLabel == 0x50020080);
static_assert(kDefaultButton == 0x50030001);
static_assert(kMainStyle == 0x90CE0040);
static_assert(kAboutStyle == 0x80C800C0);
static_assert(WS_EX_APPWINDOW == 0x00040000);

// IDD_MAIN, in template order: the order is the creation order, the z-order
// and the tab order.
constexpr DialogItemTemplate kMainItems[] = {
    // help, ex style, style,    x,   y,   w,   h, identifier,       class,     text
    {0, 0, kGroupBox, 7, 7, 80, 124, IDC_UNITS_GROUP, "Button", "Units"},
    {0, 0, kFirstRadio, 19, 26, 31, 10, IDC_AREA, "Button", "&Area"},
    {0, 0, kRadio, 19, 40, 44, 10, IDC_DISTANCE, "Button", "&Distance"},
    {0, 0, kRadio, 19, 54, 37, 10, IDC_SPEED, "Button", "&Speed"},
    {0, 0, kRadio, 19, 68, 56, 10, IDC_TEMPERATURE, "Button", "&Temperature"},
    {0, 0, kRadio, 19, 82, 31, 10, IDC_TIME, "Button", "T&ime"},
    {0, 0, kRadio, 19, 96, 39, 10, IDC_VOLUME, "Button", "&Volume"},
    {0, 0, kRadio, 19, 110, 39, 10, IDC_WEIGHT, "Button", "&Weight"},
    {0, 0, kLabel, 101, 24, 41, 8, IDC_FROM_LABEL, "Static", "&Original Unit:"},
    {0, 0, kUnitList, 147, 22, 147, 104, IDC_FROM_UNIT, "ComboBox", ""},
    {0, 0, kLabel, 89, 42, 53, 8, IDC_TO_LABEL, "Static", "Destination &Unit:"},
    {0, 0, kUnitList, 147, 39, 147, 94, IDC_TO_UNIT, "ComboBox", ""},
    {0, 0, kLabel, 105, 61, 40, 8, IDC_VALUE_LABEL, "Static", "&Enter Value:"},
    {0, 0, kValueBox, 147, 59, 189, 14, IDC_VALUE, "Edit", ""},
    {0, 0, kLabel, 121, 80, 23, 8, IDC_RESULT_LABEL, "Static", "&Result:"},
    {0, 0, kResultBox, 147, 77, 189, 14, IDC_RESULT, "Edit", ""},
    {0, 0, kPushButton, 162, 100, 65, 14, IDC_CALCULATE, "Button", "&Calculate"},
    {0, 0, kPushButton, 257, 125, 65, 14, IDC_EXIT, "Button", "E&xit"},
    {0, 0, kLabel, 32, 138, 43, 8, -1, "Static", "Current Time:"},
    {0, 0, kLabel, 77, 138, 62, 8, IDC_CLOCK, "Static", ""},
};

// IDD_ABOUT. The contact details are placeholders on a reserved example domain.
constexpr DialogItemTemplate kAboutItems[] = {
    {0, kIconFrame, kIcon, 67, 13, 28, 26, -1, "Static", "", IDI_APP},
    {0, 0, kPlainLabel, 7, 44, 129, 12, -1, "Static", "Quantaro by Pellwick"},
    {0, 0, kLabel, 7, 98, 119, 8, -1, "Static", "Copyright (C) 2026 Pellwick"},
    {0, 0, kDefaultButton, 69, 109, 50, 14, IDOK, "Button", "OK"},
    {0, 0, kLabel, 7, 57, 133, 37, -1, "Static",
     "Contact Information -\nThe Quantaro developers\nEmail : quantaro@example.com\n"
     "Homepage : www.example.com/quantaro"},
};

} // namespace

// Version 1 with signature 0xFFFF marks the extended Win32 template. The font entry applies
// because the style has DS_SETFONT. Designated initialisers must keep the order in which the
// struct declares its members.
const DialogTemplate kMainDialog = {
    .dlgVer = 1,
    .signature = 0xFFFF,
    .helpId = 0,
    .exStyle = WS_EX_APPWINDOW,
    .style = kMainStyle,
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

// Menu 0 means that the box has no menu.
const DialogTemplate kAboutDialog = {
    .dlgVer = 1,
    .signature = 0xFFFF,
    .helpId = 0,
    .exStyle = 0,
    .style = kAboutStyle,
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
