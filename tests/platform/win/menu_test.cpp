#include "platform/controls/standard_classes.h"
#include "platform/win/input.h"
#include "platform/win/menu.h"
#include "platform/win/menu_loop.h"
#include "platform/win/metrics.h"
#include "platform/win/nonclient.h"
#include "platform/win/resources.h"
#include "tests/platform/test_dialog.h"

#include <string>

namespace {

constexpr WORD kMenuId = 129;
constexpr UINT ID_EXIT = 32771;
constexpr UINT ID_ABOUT = 32773;
// Used as a system command: 16 has its low four bits clear, which Windows reserves in the wParam
// of WM_SYSCOMMAND, and it lies below the SC_ identifiers.
constexpr UINT IDM_ABOUT_BOX = 16;

// A flat list in the manner of a menu resource: MF_POPUP opens a submenu whose items follow it,
// MF_END marks the last item of its level. So &Help, which has both, is the last on the bar and
// still has &About below it. The tests count on File being bar item 0 and Help bar item 1.
constexpr MenuTemplateItem kMenuItems[] = {
    {MF_POPUP, 0, "&File"},
    {MF_END, ID_EXIT, "E&xit"},
    {MF_POPUP | MF_END, 0, "&Help"},
    {MF_END, ID_ABOUT, "&About"},
};
// The 4 is the number of entries in kMenuItems and has to change with the table.
constexpr MenuTemplate kMenu{0, 0, kMenuItems, 4};

const MenuTemplate* FindTestMenu(UINT id) { return id == kMenuId ? &kMenu : nullptr; }
// The dialogs here are built from templates in code, so the menu is the one resource that has to
// be found by identifier.
const ResourceModule kResources{nullptr, nullptr, &FindTestMenu};

std::vector<std::pair<UINT, WPARAM>> g_received; // WM_COMMAND or WM_SYSCOMMAND, identifier

// Notes each command and claims it with TRUE. System commands other than IDM_ABOUT_BOX get FALSE,
// which leaves them to the dialog's default handling; the tests that minimize, move or size the
// window depend on that.
INT_PTR MenuDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND) {
        // The high word of wParam carries a notification code, so only the low word is compared
        // and kept.
        g_received.push_back({message, LOWORD(wParam)});
        if (LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    if (message == WM_SYSCOMMAND && wParam == IDM_ABOUT_BOX) {
        g_received.push_back({message, wParam});
        return TRUE;
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

class MenuTest : public ::testing::Test {
protected:
    // The classes and the resource module come before the dialog, whose creation needs the control
    // classes and looks up kMenuId.
    void SetUp() override
    {
        RegisterStandardClasses();
        SetResourceModule(&kResources);
        // The list is global and would otherwise carry commands over from the test before.
        g_received.clear();
        DialogTemplate t = TestTemplate(true);
        // With a minimize box but no sizing frame or maximize box, the system menu has both greyed
        // and live items to check.
        t.style |= WS_MINIMIZEBOX;
        t.menu = kMenuId;
        m_dialog = CreateDialogIndirectParam(t, nullptr, MenuDialogProc, 0);
    }
    void TearDown() override
    {
        SetResourceModule(nullptr);
        ResetWindowing();
    }

    // Window coordinates of the centre of a rectangle.
    static POINT Centre(RECT r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    // The point counts from the window's corner, frame included, as the rectangles of
    // MenuBarItemRect and LayoutNonClient do.
    void ClickFrame(POINT windowPoint)
    {
        InputMouseMove(m_dialog, windowPoint);
        InputMouseButton(m_dialog, windowPoint, MouseButton::Left, true);
        InputMouseButton(m_dialog, windowPoint, MouseButton::Left, false);
    }
    // The open popup menu holds the mouse capture.
    static HWND OpenPopup()
    {
        // A menu bar that is lit with nothing dropped down gives nullptr here, which is how the
        // tests tell the two states apart.
        const HWND capture = GetCapture();
        return GetClassName(capture) == kPopupMenuClassName ? capture : nullptr;
    }
    static std::string FirstItemOfOpenPopup()
    {
        const auto* state = WindowExtraOf<PopupMenuState>(OpenPopup());
        // With no menu open the text matches no item, so a comparison fails with a readable
        // message instead of following a null pointer.
        return state ? GetMenuString(state->menu, 0, MF_BYPOSITION) : "(none open)";
    }
    void ClickPopupItem(int index)
    {
        const HWND popup = OpenPopup();
        // ASSERT leaves this helper and not the test that called it; the test goes on after the
        // failure.
        ASSERT_TRUE(popup);
        POINT p = Centre(PopupMenuItemRect(popup, index));
        m_host.MouseDown(popup, p);
        m_host.MouseUp(popup, p);
    }
    void Pump() { m_host.PumpUntilIdle(m_dialog); }
    // The menu the script opened ended without a choice: nothing open,
    // nothing holding the mouse, no command.
    void ExpectTheMenuEndedUnchosen()
    {
        EXPECT_FALSE(m_host.RanOutOfScript());
        EXPECT_EQ(OpenPopup(), nullptr);
        EXPECT_EQ(GetCapture(), nullptr);
        // Holds only in a test that has chosen nothing before, since the list is emptied in SetUp
        // and not between steps.
        EXPECT_TRUE(g_received.empty());
    }
    POINT ItemCentreInWindow(int id) const
    {
        // Both rectangles are in screen coordinates; taking off the window's corner gives window
        // coordinates. An item from 140 to 180 in a window at 100 has its centre at 160 - 100 =
        // 60.
        RECT item, window;
        GetWindowRect(GetDlgItem(m_dialog, id), &item);
        GetWindowRect(m_dialog, &window);
        return {(item.left + item.right) / 2 - window.left, (item.top + item.bottom) / 2 - window.top};
    }

    using Received = std::vector<std::pair<UINT, WPARAM>>;
    HeadlessHost m_host;
    HWND m_dialog = nullptr;
};

TEST_F(MenuTest, MenusOpenByAltAndALetterAndItemsChooseByTheirMnemonics)
{
    // Queued before the key, because the menu is open and closed again by the time Pump returns:
    // whatever must see it open has to be a step.
    m_host.Then([&] {
        EXPECT_EQ(FirstItemOfOpenPopup(), "E&xit");
        m_host.Type("x");
    });
    m_host.PressAlt('f');
    Pump();
    m_host.Then([&] {
        EXPECT_EQ(FirstItemOfOpenPopup(), "&About");
        m_host.Press(VK_RETURN); // the first item is highlighted when opened by keyboard
    });
    m_host.PressAlt('h');
    Pump();
    // The order counts too: the first menu's command came before the second menu was opened.
    EXPECT_EQ(g_received, (Received{{WM_COMMAND, ID_EXIT}, {WM_COMMAND, ID_ABOUT}}));
    EXPECT_FALSE(m_host.RanOutOfScript());
    EXPECT_EQ(OpenPopup(), nullptr);
}

TEST_F(MenuTest, AltAloneEntersTheBarAndArrowsWalkIt)
{
    // Alt alone lights item 0 and drops nothing down. Right then moves the light from 0 to 1,
    // still with nothing open, and Down opens Help, which the next step finds.
    m_host.Then([&] {
        EXPECT_EQ(MenuBarHighlight(m_dialog), 0);
        EXPECT_EQ(OpenPopup(), nullptr);
        m_host.Press(VK_RIGHT);
        m_host.Press(VK_DOWN);
    });
    m_host.Then([&] {
        EXPECT_EQ(FirstItemOfOpenPopup(), "&About");
        m_host.Press(VK_RETURN);
    });
    m_host.Press(VK_MENU);
    Pump();
    EXPECT_EQ(g_received, (Received{{WM_COMMAND, ID_ABOUT}}));
    // -1 means that no bar item is lit: choosing an item leaves the bar as well as the popup.
    EXPECT_EQ(MenuBarHighlight(m_dialog), -1);
}

// The ring is File (0), Help (1), the system menu, then File again. The system menu opens as soon
// as it is reached, and from then on the next menu opens too. Three times Right goes from 0 to 1
// with nothing open, to the system menu, open, and to 0 with File open. The highlight is -1 at the
// system menu, which is not an item of the bar.
TEST_F(MenuTest, TheArrowsWalkARingOfTheBarsMenusAndTheSystemMenu)
{
    struct Case {
        const char* name;
        std::vector<UINT> keys; // after Alt alone
        const char* firstItem;  // of the menu open then, or nullptr for none
        int highlight;          // of the bar
    };
    const Case cases[] = {
        {"Left from File opens the system menu", {VK_LEFT}, "&Restore", -1},
        {"and Left again goes on to Help, open", {VK_LEFT, VK_LEFT}, "&About", 1},
        {"Right from Help opens the system menu", {VK_RIGHT, VK_RIGHT}, "&Restore", -1},
        {"and Right again goes on to File, open", {VK_RIGHT, VK_RIGHT, VK_RIGHT}, "E&xit", 0},
        {"Right from File, nothing open", {VK_RIGHT}, nullptr, 1},
    };
    // The cases share one dialog, so each must end outside the menus: the next one's Alt has to
    // enter the bar, not leave it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.Then([&] {
            for (UINT key : c.keys)
                m_host.Press(key);
        });
        m_host.Then([&] {
            // A null firstItem cannot be compared with a std::string, so the case with nothing
            // open asks for the popup instead.
            if (c.firstItem)
                EXPECT_EQ(FirstItemOfOpenPopup(), c.firstItem);
            else
                EXPECT_EQ(OpenPopup(), nullptr);
            EXPECT_EQ(MenuBarHighlight(m_dialog), c.highlight);
            m_host.Press(VK_MENU); // leaves the menus
        });
        m_host.Press(VK_MENU);
        Pump();
        EXPECT_FALSE(m_host.RanOutOfScript());
        EXPECT_TRUE(g_received.empty());
    }

    // A choice in the system menu reached from the bar is a system command.
    m_host.Then([&] {
        m_host.Press(VK_LEFT);
        m_host.Type("n"); // Mi&nimize
    });
    m_host.Press(VK_MENU);
    Pump();
    // MenuDialogProc does not claim this command, so it leaves no entry in g_received; the default
    // handling minimizes the window, and that is what can be seen.
    EXPECT_TRUE(IsIconic(m_dialog));
}

TEST_F(MenuTest, MenusOpenByMouseFollowTheMouseAcrossTheBar)
{
    m_host.Then([&] {
        EXPECT_EQ(FirstItemOfOpenPopup(), "E&xit");
        // A move with no button held is enough once a menu is open: File closes and Help opens in
        // its place.
        InputMouseMove(m_dialog, Centre(MenuBarItemRect(m_dialog, 1)));
    });
    m_host.Then([&] {
        EXPECT_EQ(FirstItemOfOpenPopup(), "&About");
        ClickPopupItem(0);
    });
    // The click presses and releases on the bar item, and the menu has to outlast the release for
    // the steps above to find it.
    ClickFrame(Centre(MenuBarItemRect(m_dialog, 0)));
    Pump();
    EXPECT_EQ(g_received, (Received{{WM_COMMAND, ID_ABOUT}}));
}

// Escape goes back one level at a time, first the popup and then the bar, so it takes two steps; a
// click outside needs no second one.
TEST_F(MenuTest, EscapeAndAClickOutsideCloseWithoutAChoice)
{
    m_host.Then([&] { m_host.Press(VK_ESCAPE); }); // closes the menu, the bar stays lit
    m_host.Then([&] {
        EXPECT_EQ(OpenPopup(), nullptr);
        EXPECT_EQ(MenuBarHighlight(m_dialog), 0);
        m_host.Press(VK_ESCAPE);
    });
    m_host.PressAlt('f');
    Pump();
    EXPECT_EQ(MenuBarHighlight(m_dialog), -1);

    // The push button is a control that would send a WM_COMMAND of its own if the click got
    // through to it.
    m_host.Then([&] { m_host.Click(GetDlgItem(m_dialog, IDC_PUSH)); });
    ClickFrame(Centre(MenuBarItemRect(m_dialog, 0)));
    Pump();
    EXPECT_TRUE(g_received.empty()); // the click that closed the menu reached no button
    EXPECT_EQ(OpenPopup(), nullptr);
}

// A desktop that places popups itself is told what each menu opens beside,
// and may end the menus on its own (a click it kept): nothing is chosen.
TEST_F(MenuTest, AMenuOpensBesideItsItemAndTheDesktopCanEndIt)
{
    m_host.Then([&] {
        const HWND popup = OpenPopup();
        ASSERT_TRUE(popup);
        RECT window;
        GetWindowRect(m_dialog, &window);
        const RECT item = MenuBarItemRect(m_dialog, 0);
        const auto found = m_host.Described().find(popup);
        // Stops the test before the end iterator is followed, should the popup not have been
        // described.
        ASSERT_NE(found, m_host.Described().end());
        // The anchor is in screen coordinates while the bar item's rectangle counts from the
        // window's corner: in a window at (100, 50) an item at left 4 has its anchor at left 104.
        EXPECT_EQ(found->second.anchor, (RECT{window.left + item.left, window.top + item.top,
                                              window.left + item.right, window.top + item.bottom}));
        // With an item lit, an ending that wrongly took the lit item for a choice would show up as
        // a command.
        m_host.Press(VK_DOWN); // an item lit, not chosen
        InputCancelMode();
    });
    m_host.PressAlt('f');
    Pump();
    ExpectTheMenuEndedUnchosen();
    EXPECT_EQ(MenuBarHighlight(m_dialog), -1);
}

// A menu that opens under a pointer at rest makes the desktop report the
// pointer where it was: the keyboard's highlight stays, and Enter chooses it.
TEST_F(MenuTest, APointerAtRestLeavesTheKeyboardsHighlight)
{
    RECT window;
    GetWindowRect(m_dialog, &window);
    const POINT rest{window.Width() / 2, window.Height() - 4};
    // Makes this the last known position before the menu opens, so that the same point reported
    // again is no movement.
    InputMouseMove(m_dialog, rest);
    m_host.Then([&] {
        ASSERT_TRUE(OpenPopup());
        // Taken for a real move, this could put out the highlight that the keyboard set, and Enter
        // would then have no item to choose.
        InputMouseMove(m_dialog, rest);
        m_host.Press(VK_RETURN);
    });
    m_host.PressAlt('f');
    Pump();
    EXPECT_FALSE(m_host.RanOutOfScript());
    EXPECT_EQ(g_received, (Received{{WM_COMMAND, ID_EXIT}}));
}

TEST_F(MenuTest, AMenuEndsWhenAnotherProgramBecomesActive)
{
    m_host.Then([&] {
        ASSERT_TRUE(OpenPopup());
        // As above, an item is lit so that losing the activation can be told from choosing it.
        m_host.Press(VK_DOWN);
        InputDeactivate();
    });
    m_host.PressAlt('f');
    Pump();
    ExpectTheMenuEndedUnchosen();
}

TEST_F(MenuTest, TheSystemMenuHoldsTheStandardItemsGreyedByStyleAndAnAppendedItem)
{
    const HMENU menu = GetSystemMenu(m_dialog, FALSE);
    ASSERT_TRUE(menu);
    EXPECT_EQ(GetSystemMenu(m_dialog, FALSE), menu); // the window's own copy, made once
    AppendMenu(menu, MF_SEPARATOR, 0, "");
    AppendMenu(menu, MF_STRING, IDM_ABOUT_BOX, "&About Test");

    struct Item {
        UINT id;
        bool grayed;
    };
    // Restore is grey because the window is neither minimized nor maximized, Maximize because the
    // style has no maximize box. Minimize is live thanks to the style added in SetUp.
    const Item items[] = {{SC_RESTORE, true}, {SC_MOVE, false},   {SC_SIZE, true}, // no sizing frame
                          {SC_MINIMIZE, false}, {SC_MAXIMIZE, true}, {SC_CLOSE, false}};
    for (const Item& item : items)
        EXPECT_EQ((GetMenuState(menu, item.id, MF_BYCOMMAND) & MF_GRAYED) != 0, item.grayed) << item.id;
    // Appended items go to the end: the last is the program's own and the one before it the
    // separator, which is looked up by position because its identifier is 0.
    const int count = GetMenuItemCount(menu);
    EXPECT_EQ(GetMenuItemID(menu, count - 1), IDM_ABOUT_BOX);
    EXPECT_TRUE(GetMenuState(menu, static_cast<UINT>(count - 2), MF_BYPOSITION) & MF_SEPARATOR);

    // No standard item takes the letter, so it chooses &About Test, which arrives as WM_SYSCOMMAND
    // and not as WM_COMMAND.
    m_host.Then([&] { m_host.Type("a"); });
    m_host.PressAlt(' ');
    Pump();
    EXPECT_EQ(g_received, (Received{{WM_SYSCOMMAND, IDM_ABOUT_BOX}}));

    // Minimized, Restore is offered and Minimize and Move are not.
    ShowWindow(m_dialog, SW_MINIMIZE);
    // The handle is the one already held and is dropped; the call is there to bring the greyed
    // items in line with the minimized window before they are read.
    GetSystemMenu(m_dialog, FALSE);
    EXPECT_FALSE(GetMenuState(menu, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(menu, SC_MINIMIZE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(menu, SC_MOVE, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(MenuTest, MoveAndSizeFromTheSystemMenuFollowTheArrowsUntilEnterOrEscape)
{
    // Size needs a sizing frame, which the dialog of SetUp lacks. The new one takes its place in
    // m_dialog, so the helpers and Pump work on it.
    DestroyWindow(m_dialog);
    DialogTemplate t = TestTemplate(true);
    t.style |= WS_THICKFRAME;
    m_dialog = CreateDialogIndirectParam(t, nullptr, MenuDialogProc, 0);
    const HMENU menu = GetSystemMenu(m_dialog, FALSE);
    EXPECT_FALSE(GetMenuState(menu, SC_MOVE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(menu, SC_SIZE, MF_BYCOMMAND) & MF_GRAYED);

    struct Case {
        const char* name;
        char item;
        std::vector<UINT> keys;
        RECT change; // of each edge
    };
    // An arrow moves by 8 pixels. Move shifts all four edges: two Rights and a Down give 16 and 8.
    // In Size the first arrow of a direction only picks the edge: of three Rights two count, 16,
    // and of two Downs one, 8. Left and Up pull their edges outwards, hence -8 and -16 with the
    // other edges still.
    const Case cases[] = {
        {"Move, Enter keeps", 'm', {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN}, {16, 8, 16, 8}},
        {"Move, Escape goes back", 'm', {VK_LEFT, VK_UP, VK_ESCAPE}, {0, 0, 0, 0}},
        {"Size: the first arrow picks the edge", 's', {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN},
         {0, 0, 16, 8}},
        {"Size from the left and the top", 's', {VK_LEFT, VK_LEFT, VK_UP, VK_UP, VK_UP, VK_RETURN},
         {-8, -16, 0, 0}},
        {"Size, Escape goes back", 's', {VK_RIGHT, VK_RIGHT, VK_ESCAPE}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT before;
        // Measured anew each time, since the cases before have left the window moved or resized.
        GetWindowRect(m_dialog, &before);
        // No steps are needed here: all the keys wait in the queue, and the menu and then the move
        // or size read them in turn.
        m_host.PressAlt(' ');
        m_host.Type(std::string(1, c.item));
        for (UINT key : c.keys)
            m_host.Press(key);
        Pump();
        RECT after;
        GetWindowRect(m_dialog, &after);
        EXPECT_EQ(after, (RECT{before.left + c.change.left, before.top + c.change.top,
                               before.right + c.change.right, before.bottom + c.change.bottom}));
        EXPECT_EQ(GetCapture(), nullptr);
        // The controls are where they were in the client area.
        EXPECT_EQ(GetDlgItem(m_dialog, IDC_PUSH), ChildWindowAt(m_dialog, ItemCentreInWindow(IDC_PUSH)));
    }
}

TEST_F(MenuTest, TheSystemMenuOpensFromTheCaptionIconAndItsCloseItemCancels)
{
    m_host.Then([&] {
        ASSERT_NE(OpenPopup(), nullptr);
        const auto* state = WindowExtraOf<PopupMenuState>(OpenPopup());
        // Finds Close by its identifier, so the test does not depend on its place among the items.
        for (int i = 0; i < GetMenuItemCount(state->menu); ++i)
            if (GetMenuItemID(state->menu, i) == SC_CLOSE)
                ClickPopupItem(i);
    });
    ClickFrame(Centre(LayoutNonClient(m_dialog).systemIcon));
    Pump();
    // Closing a dialog turns into an IDCANCEL command, as in Windows, and MenuDialogProc answers
    // that by ending the dialog.
    EXPECT_EQ(g_received, (Received{{WM_COMMAND, IDCANCEL}}));
    EXPECT_TRUE(IsDialogEnded(m_dialog));
}

TEST_F(MenuTest, TheCaptionsCloseButtonActsWhenReleasedOnIt)
{
    const NonClientLayout layout = LayoutNonClient(m_dialog);
    ASSERT_FALSE(layout.closeButton.IsEmpty());
    EXPECT_TRUE(layout.maximizeButton.IsEmpty()); // no WS_MAXIMIZEBOX
    const POINT close = Centre(layout.closeButton);
    // The press lands on the button and the release on the caption, which must count as a change
    // of mind.
    InputMouseButton(m_dialog, close, MouseButton::Left, true);
    InputMouseButton(m_dialog, Centre(layout.caption), MouseButton::Left, false);
    Pump();
    EXPECT_TRUE(g_received.empty());
    ClickFrame(close);
    Pump();
    // Exactly one entry: the abandoned press has left nothing behind that the full click could set
    // off as well.
    EXPECT_EQ(g_received, (Received{{WM_COMMAND, IDCANCEL}}));
}

TEST_F(MenuTest, WhereTheDesktopDrawsTheFrameTheWindowKeepsItsMenuBarAndItsSystemMenu)
{
    RECT client, window;
    GetClientRect(m_dialog, &client);
    POINT origin{0, 0};
    ClientToScreen(m_dialog, &origin);
    InputFrameDrawnByDesktop(m_dialog, true);
    Pump();

    // The window is its menu bar over its client area, which stayed put.
    RECT after;
    GetClientRect(m_dialog, &after);
    EXPECT_EQ(after, client);
    POINT originAfter{0, 0};
    ClientToScreen(m_dialog, &originAfter);
    EXPECT_EQ(originAfter.x, origin.x);
    EXPECT_EQ(originAfter.y, origin.y);
    GetWindowRect(m_dialog, &window);
    EXPECT_EQ(window.Width(), client.right);
    EXPECT_EQ(window.Height(), client.bottom + GetSystemMetrics(SM_CYMENU));
    const NonClientLayout layout = LayoutNonClient(m_dialog);
    EXPECT_TRUE(layout.caption.IsEmpty());
    EXPECT_TRUE(layout.minimizeButton.IsEmpty());
    EXPECT_EQ(layout.menuBar.top, 0);
    EXPECT_EQ(NonClientHitTest(m_dialog, {2, 2}), HTMENU);

    // The bar's menus and the system menu open from the keyboard as before.
    m_host.Then([&] {
        EXPECT_EQ(FirstItemOfOpenPopup(), "&About");
        m_host.Press(VK_RETURN);
    });
    m_host.PressAlt('h');
    Pump();
    m_host.Then([&] {
        EXPECT_EQ(FirstItemOfOpenPopup(), "&Restore");
        m_host.Press(VK_ESCAPE);
    });
    m_host.PressAlt(' ');
    Pump();
    EXPECT_EQ(g_received, (Received{{WM_COMMAND, ID_ABOUT}}));
    EXPECT_FALSE(m_host.RanOutOfScript());

    // Left to the window again, the frame comes back around the same client area.
    InputFrameDrawnByDesktop(m_dialog, false);
    Pump();
    GetClientRect(m_dialog, &after);
    EXPECT_EQ(after, client);
    EXPECT_FALSE(LayoutNonClient(m_dialog).caption.IsEmpty());
}

} // namespace

namespace {

constexpr int IDC_BOX = 300;
constexpr int IDC_READONLY_BOX = 301;

constexpr DialogItemTemplate kBoxItems[] = {
    {0, 0, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 10, 10, 120, 14, IDC_BOX, "Edit", "meters"},
    {0, 0, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_READONLY, 10, 30, 120, 14, IDC_READONLY_BOX, "Edit",
     "1250"},
};

// Handles no commands, so whatever the context menu does is the edit box's own work.
INT_PTR BoxProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

class EditContextMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStandardClasses();
        DialogTemplate t = TestTemplate(false);
        // Replaces the template's own controls; the count of 2 has to match kBoxItems.
        t.items = kBoxItems;
        t.cDlgItems = 2;
        m_dialog = CreateDialogIndirectParam(t, nullptr, BoxProc, 0);
    }
    void TearDown() override { ResetWindowing(); }

    // The items of the open context menu that can be chosen.
    static std::vector<std::string> EnabledItems()
    {
        // Separators and greyed items are left out and the ampersands stay in, so the lists in the
        // test show the mnemonics too. Without a menu the one entry says so, and the comparison
        // fails legibly.
        std::vector<std::string> items;
        const auto* state = WindowExtraOf<PopupMenuState>(GetCapture());
        if (!state)
            return {"(no menu)"};
        for (int i = 0; i < GetMenuItemCount(state->menu); ++i) {
            const UINT flags = GetMenuState(state->menu, static_cast<UINT>(i), MF_BYPOSITION);
            if (!(flags & (MF_SEPARATOR | MF_GRAYED)))
                items.push_back(GetMenuString(state->menu, static_cast<UINT>(i), MF_BYPOSITION));
        }
        return items;
    }
    // Right-clicks the box and chooses the item with mnemonic `key`.
    void Choose(int box, char key, std::vector<std::string>* enabled = nullptr)
    {
        // The items are read before the letter is typed, because the choice closes the menu. The
        // step writes through `enabled` during the pump below, so the caller's vector is still
        // alive.
        m_host.Then([this, key, enabled] {
            if (enabled)
                *enabled = EnabledItems();
            m_host.Type(std::string(1, key));
        });
        m_host.RightClick(GetDlgItem(m_dialog, box));
        m_host.PumpUntilIdle(m_dialog);
    }
    std::string Text(int box) const { return GetWindowText(GetDlgItem(m_dialog, box)); }

    HeadlessHost m_host;
    HWND m_dialog = nullptr;
};

TEST_F(EditContextMenuTest, OffersWhatTheBoxCanDoAndCarriesItOut)
{
    using Items = std::vector<std::string>;
    Items enabled;
    m_host.SetClipboardText("x");
    SendMessage(GetDlgItem(m_dialog, IDC_BOX), EM_SETSEL, 6, 6);
    Choose(IDC_BOX, 'a', &enabled); // nothing selected: no cut, copy or delete; nothing to undo
    EXPECT_EQ(enabled, (Items{"&Paste", "Select &All"}));
    // Whether there is text to paste is asked, not the text itself, which
    // a display host would have to fetch from another program.
    EXPECT_EQ(m_host.ClipboardTextReads(), 0u);

    Choose(IDC_BOX, 't', &enabled);
    EXPECT_EQ(enabled, (Items{"Cu&t", "&Copy", "&Paste", "&Delete"}));
    EXPECT_EQ(Text(IDC_BOX), "");
    EXPECT_EQ(m_host.GetClipboardText(), "meters");

    Choose(IDC_BOX, 'u', &enabled);
    EXPECT_EQ(enabled, (Items{"&Undo", "&Paste"}));
    EXPECT_EQ(Text(IDC_BOX), "meters");

    // Read-only: copy and select only.
    Choose(IDC_READONLY_BOX, 'a', &enabled);
    EXPECT_EQ(enabled, (Items{"Select &All"}));
    Choose(IDC_READONLY_BOX, 'c', &enabled);
    EXPECT_EQ(enabled, (Items{"&Copy"}));
    EXPECT_EQ(m_host.GetClipboardText(), "1250");
    // A greyed item's mnemonic does nothing; the menu stays until Escape.
    m_host.Then([this] { m_host.Type("p"); });
    m_host.Then([this] {
        EXPECT_NE(WindowExtraOf<PopupMenuState>(GetCapture()), nullptr);
        m_host.Press(VK_ESCAPE);
    });
    m_host.RightClick(GetDlgItem(m_dialog, IDC_READONLY_BOX));
    m_host.PumpUntilIdle(m_dialog);
    EXPECT_EQ(Text(IDC_READONLY_BOX), "1250");
    EXPECT_FALSE(m_host.RanOutOfScript());
}

} // namespace
