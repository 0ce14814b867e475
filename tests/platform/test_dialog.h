/*
 * Builds a modeless dialog from a constant template, lets a headless host drive it and records
 * each WM_COMMAND its procedure gets. A test derives from the fixture, calls Open, sends input
 * through the host, pumps the messages and then reads the recorded commands or the button states.
 * The record is one list for the whole program and not one per dialog, so the fixture empties it
 * before each test; the windowing state is reset after each.
 */
#pragma once

// A small dialog for driving the platform as a user would, and a record of
// the commands it received.

#include "platform/controls/standard_classes.h"
#include "platform/dialog/dialog.h"
#include "platform/headless/headless_host.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

#include <gtest/gtest.h>

#include <vector>

enum TestControl {
    IDC_GROUP = 100,
    IDC_ALPHA = 101,
    IDC_BETA = 102,
    IDC_GAMMA = 103,
    IDC_PUSH = 110,
    IDC_OTHER = 111,
    IDC_LABEL = 120,
    IDC_TARGET = 121,
    IDC_DELTA = 130,
    IDC_EPSILON = 131,
    IDC_PLAIN_LABEL = 140,
};

struct Command {
    int id;
    int code;
    bool fromControl;
    friend bool operator==(const Command&, const Command&) = default;
};

inline std::vector<Command>& ReceivedCommands()
{
    // A local static in an inline function is one object for the program, however many test files
    // include this header.
    static std::vector<Command> commands;
    return commands;
}

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Group box with three radio buttons (no tab stops), two push buttons, a
// label and the button it labels, a second radio group, a label that shows
// its "&" as it is, and a Cancel button; with or without a default OK button.
#define QUANTARO_TEST_ITEMS_BEFORE_OK \
    {0, 0, kChild | BS_GROUPBOX, 5, 5, 80, 60, IDC_GROUP, "Button", "Choice"}, \
    {0, 0, kChild | WS_GROUP | BS_AUTORADIOBUTTON, 10, 15, 60, 10, IDC_ALPHA, "Button", "&Alpha"}, \
    {0, 0, kChild | BS_AUTORADIOBUTTON, 10, 30, 60, 10, IDC_BETA, "Button", "&Beta"}, \
    {0, 0, kChild | BS_AUTORADIOBUTTON, 10, 45, 60, 10, IDC_GAMMA, "Button", "&Gamma"}, \
    {0, 0, kChild | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON, 100, 10, 50, 14, IDC_PUSH, "Button", "&Push"}, \
    {0, 0, kChild | WS_TABSTOP | BS_PUSHBUTTON, 100, 30, 50, 14, IDC_OTHER, "Button", "&Other"}, \
    {0, 0, kChild | WS_GROUP | SS_LEFT, 100, 50, 30, 8, IDC_LABEL, "Static", "&Label:"}, \
    {0, 0, kChild | WS_TABSTOP | BS_PUSHBUTTON, 130, 50, 50, 14, IDC_TARGET, "Button", "&Target"}
#define QUANTARO_TEST_ITEMS_AFTER_OK \
    {0, 0, kChild | WS_GROUP | BS_AUTORADIOBUTTON, 10, 72, 40, 10, IDC_DELTA, "Button", "&Delta"}, \
    {0, 0, kChild | BS_AUTORADIOBUTTON, 10, 86, 40, 10, IDC_EPSILON, "Button", "&Epsilon"}, \
    {0, 0, kChild | WS_GROUP | SS_LEFT | SS_NOPREFIX, 55, 88, 40, 8, IDC_PLAIN_LABEL, "Static", "&No prefix"}, \
    {0, 0, kChild | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON, 130, 87, 50, 14, IDCANCEL, "Button", "Cancel"}

// Thirteen items: the eight before, OK, and the four after. The others keep the same order in both
// lists.
inline constexpr DialogItemTemplate kTestItems[] = {
    QUANTARO_TEST_ITEMS_BEFORE_OK,
    {0, 0, kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 130, 70, 50, 14, IDOK, "Button", "OK"},
    QUANTARO_TEST_ITEMS_AFTER_OK,
};
inline constexpr DialogItemTemplate kTestItemsWithoutOk[] = {QUANTARO_TEST_ITEMS_BEFORE_OK,
                                                             QUANTARO_TEST_ITEMS_AFTER_OK};
#undef QUANTARO_TEST_ITEMS_BEFORE_OK
#undef QUANTARO_TEST_ITEMS_AFTER_OK

// extraStyle replaces the default WS_VISIBLE and is not added to it, so a caller who passes
// another style must include WS_VISIBLE to have the dialog created visible.
inline DialogTemplate TestTemplate(bool withDefaultButton, DWORD extraStyle = WS_VISIBLE)
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | extraStyle;
    t.cx = 200;
    t.cy = 106;
    t.title = "Test";
    if (withDefaultButton)
        t.items = kTestItems;
    else
        t.items = kTestItemsWithoutOk;
    // Taken from the chosen list, 13 with OK and 12 without, so the count follows when items are
    // added.
    t.cDlgItems = static_cast<WORD>(t.items.size());
    return t;
}

inline INT_PTR TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        // A click on Push arrives as {110, 0, true}: its id, BN_CLICKED, and an lParam that holds
        // the control's handle. The entry is made before the test for Cancel, so Cancel is
        // recorded too.
        ReceivedCommands().push_back({LOWORD(wParam), HIWORD(wParam), lParam != 0});
        if (LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The template names the classes Button and Static, so they must be registered before Open
        // creates the items.
        RegisterStandardClasses();
        ReceivedCommands().clear();
    }
    void TearDown() override { ResetWindowing(); }

    HWND Open(bool withDefaultButton = true)
    {
        m_dialog = CreateDialogIndirectParam(TestTemplate(withDefaultButton), nullptr, TestDialogProc, 0);
        return m_dialog;
    }
    HWND Item(int id) const { return GetDlgItem(m_dialog, id); }
    void Pump() { m_host.PumpUntilIdle(m_dialog); }
    bool Checked(int id) const { return SendMessage(Item(id), BM_GETCHECK) == BST_CHECKED; }

    HeadlessHost m_host;
    // Null until Open is called, so Open comes before Item, Pump and Checked, which all pass it
    // on.
    HWND m_dialog = nullptr;
};
