// The drop-down list combo box driven as a user drives it: the mouse on the
// field and on the dropped popup list, and the keyboard through the dialog.
//
//   Opening, refilling and choosing by mouse and by keyboard
//   Keys on the closed box
//   Closing without a choice
//   Scrolling the dropped list
//   Sorting and the list messages

#include "platform/controls/standard_classes.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/combo_list.h"
#include "platform/dialog/dialog.h"
#include "platform/headless/headless_host.h"
#include "platform/paint/framebuffer.h"
#include "platform/paint/system_colors.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives a dialog with two drop-down list combo boxes through a headless host, as mouse and
// keyboard would. The tests open the dialog, send input, pump until idle and then look at the
// box's state, its dropped list and the notifications that reached the dialog. The dialog
// procedure records each WM_COMMAND in a shared list and, when the unit box is about to drop,
// replaces its items with those in Refill. So whatever a test adds to the unit box is gone once it
// opens, while the sorted box keeps its items.
enum : int { IDC_UNIT_LABEL = 200, IDC_UNIT, IDC_SORTED_LABEL, IDC_SORTED, IDC_NEXT };

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kDropDownList = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;

// The unit list drops 104 units deep, further than the dialog reaches; the
// sorted list has room for five rows.
constexpr DialogItemTemplate kItems[] = {
    {0, 0, kChild | WS_GROUP | SS_LEFT, 5, 7, 30, 8, IDC_UNIT_LABEL, "Static", "&Unit:"},
    {0, 0, kDropDownList, 40, 5, 100, 104, IDC_UNIT, "ComboBox", ""},
    {0, 0, kChild | WS_GROUP | SS_LEFT, 5, 24, 30, 8, IDC_SORTED_LABEL, "Static", "&Sorted:"},
    {0, 0, kDropDownList | CBS_SORT, 40, 22, 100, 54, IDC_SORTED, "ComboBox", ""},
    {0, 0, kChild | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON, 150, 5, 40, 14, IDC_NEXT, "Button", "&Next"},
    {0, 0, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 150, 40, 40, 14, IDOK, "Button", "OK"},
};

// Builds the dialog afresh from kItems for each Open. The item count is taken from the items, so a
// control added to the table needs no change here.
DialogTemplate ComboTemplate()
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | WS_VISIBLE;
    t.cx = 200;
    t.cy = 60;
    t.title = "Combo";
    t.items = kItems;
    t.cDlgItems = static_cast<WORD>(t.items.size());
    return t;
}

// One WM_COMMAND as the dialog got it. Comparable as a whole, so that a test can match the control
// and the code together.
struct Notice {
    int id;
    WORD code;
    friend bool operator==(const Notice&, const Notice&) = default;
};

std::vector<Notice>& Notices()
{
    // A function's static, since the dialog procedure is a plain function and cannot reach the
    // fixture. It outlives a test, so SetUp has to clear it.
    static std::vector<Notice> notices;
    return notices;
}

// What the unit list's drop-down handler fills it with.
std::vector<std::string>& Refill()
{
    static std::vector<std::string> items;
    return items;
}

// Whether the unit list was already open when its handler ran.
bool g_droppedInHandler = false;

// Records a notification before acting on it, so the order in Notices is the order of arrival.
// Every WM_COMMAND is reported as handled and the dialog is never ended here, which leaves it open
// after OK for a test to look at.
INT_PTR RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    // TRUE for WM_INITDIALOG lets the dialog give the focus to its first tab stop, the unit box.
    // Tests press keys right after Open and count on that.
    if (message != WM_COMMAND)
        return message == WM_INITDIALOG ? TRUE : FALSE;
    const int id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    Notices().push_back({id, code});
    if (id == IDC_UNIT && code == CBN_DROPDOWN) {
        const HWND unit = GetDlgItem(dialog, IDC_UNIT);
        // Asked before the refill: the notification has to come ahead of the drop, so that the
        // list is laid out for the new items.
        g_droppedInHandler = SendMessage(unit, CB_GETDROPPEDSTATE) != 0;
        // Resetting also drops the selection, so the unit box has nothing chosen each time it
        // opens, whatever was chosen before.
        SendMessage(unit, CB_RESETCONTENT);
        for (const std::string& item : Refill())
            SendMessage(unit, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    return TRUE;
}

class ComboBoxTest : public ::testing::Test {
protected:
    // The recorded state is global and would leak from one test into the next, so it is put back
    // here. The three default items are what the unit box holds once it has opened.
    void SetUp() override
    {
        RegisterStandardClasses();
        Notices().clear();
        Refill() = {"Acres", "Hectares", "Sq. Feet"};
        g_droppedInHandler = false;
    }
    void TearDown() override { ResetWindowing(); }

    void Open()
    {
        m_dialog = CreateDialogIndirectParam(ComboTemplate(), nullptr, RecordingDialogProc, 0);
        ASSERT_NE(m_dialog, nullptr);
        // Creating the dialog notifies too, for instance when the unit box takes the focus.
        // Dropping those leaves just what the test itself causes.
        Notices().clear();
    }
    HWND Item(int id) const { return GetDlgItem(m_dialog, id); }
    // Input is followed by this before anything is checked, so that the messages it caused have
    // been handled.
    void Pump() { m_host.PumpUntilIdle(m_dialog); }

    static void Add(HWND combo, std::initializer_list<const char*> items)
    {
        for (const char* item : items)
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    // Refers to the box's own live state, so fields read through it are current. It is not to be
    // used once the window is destroyed.
    static const ComboBoxState& State(HWND combo) { return *WindowExtraOf<ComboBoxState>(combo); }
    // Null until the box has dropped for the first time; afterwards the window stays and is merely
    // hidden when the box closes.
    static HWND List(HWND combo) { return State(combo).list; }
    // The item the dropped list highlights, and its first row, as it shows them.
    static int Hot(HWND combo) { return static_cast<int>(SendMessage(List(combo), LB_GETCURSEL)); }
    static int TopIndex(HWND combo) { return static_cast<int>(SendMessage(List(combo), LB_GETTOPINDEX)); }
    static int Selection(HWND combo) { return static_cast<int>(SendMessage(combo, CB_GETCURSEL)); }
    static bool Dropped(HWND combo) { return SendMessage(combo, CB_GETDROPPEDSTATE) != 0; }
    // A point on the visible row `row` of a dropped list.
    static POINT Row(HWND combo, int row) { return {10, row * State(combo).fontHeight + 5}; }
    // The notification codes from one control, in order.
    static std::vector<WORD> CodesFrom(int id)
    {
        std::vector<WORD> codes;
        for (const Notice& n : Notices())
            if (n.id == id)
                codes.push_back(n.code);
        return codes;
    }
    // For tests in which the focus moves, where the focus notifications would only get in the way
    // of the order being checked.
    static std::vector<WORD> CodesWithoutFocus(int id)
    {
        std::vector<WORD> codes = CodesFrom(id);
        std::erase_if(codes, [](WORD c) { return c == CBN_SETFOCUS || c == CBN_KILLFOCUS; });
        return codes;
    }
    // Alt is held down around the key, so that the key arrives as the Alt combination and not as a
    // plain arrow.
    void AltKey(UINT key)
    {
        m_host.KeyDown(VK_MENU);
        m_host.Press(key);
        m_host.KeyUp(VK_MENU);
    }

    HeadlessHost m_host;
    HWND m_dialog = nullptr;
};

TEST_F(ComboBoxTest, AClickOpensTheListAsRefilledByItsHandlerAndAClickOnAnItemChoosesIt)
{
    Open();
    const HWND unit = Item(IDC_UNIT);
    // An item that is not in Refill, and selected, so that a count of 3 and a selection of -1
    // below prove that the handler's refill took effect.
    Add(unit, {"Old"});
    SendMessage(unit, CB_SETCURSEL, 0);

    m_host.Click(unit);
    Pump();
    ASSERT_TRUE(Dropped(unit));
    // The handler saw the box still closed, although it is open by now.
    EXPECT_FALSE(g_droppedInHandler);
    EXPECT_EQ(SendMessage(unit, CB_GETCOUNT), 3);
    EXPECT_EQ(Selection(unit), -1);
    const HWND list = List(unit);
    EXPECT_TRUE(IsWindowVisible(list));
    // The list must not take activation or focus when it appears, or the keyboard would no longer
    // reach the box.
    EXPECT_EQ(GetActiveWindow(), m_dialog);
    EXPECT_EQ(GetFocus(), unit);

    // The field is one line high; the list hangs under it, one row per item,
    // past the bottom of the dialog.
    RECT field, popup, dialog;
    GetWindowRect(unit, &field);
    GetWindowRect(list, &popup);
    GetWindowRect(m_dialog, &dialog);
    EXPECT_EQ(field.Height(), 21);
    // Three rows of 13 pixels and 2 more make a height of 41. The room given in the template is a
    // limit, not a fixed height.
    EXPECT_EQ(popup, (RECT{field.left, field.bottom, field.right, field.bottom + 3 * 13 + 2}));
    // The list is owned by the dialog and not its child, so it is not clipped at the dialog's
    // bottom edge.
    EXPECT_EQ(GetWindow(list, GW_OWNER), m_dialog);

    // Row gives a point inside a visible row: with a font height of 13, row 2 is at y = 2 * 13 + 5
    // = 31.
    m_host.MoveTo(list, Row(unit, 2));
    Pump();
    EXPECT_EQ(Hot(unit), 2);
    m_host.MoveTo(list, Row(unit, 1));
    m_host.Click(list, Row(unit, 1));
    Pump();
    EXPECT_FALSE(Dropped(unit));
    EXPECT_FALSE(IsWindowVisible(list));
    // The mouse must be released with the list, or later clicks would still go to it.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Selection(unit), 1);
    EXPECT_EQ(GetWindowText(unit), "Hectares");
    // A single CBN_SELCHANGE, although the highlight went over two rows: hovering notifies
    // nothing, only the click does. No focus codes appear because the box had the focus from the
    // start.
    EXPECT_EQ(CodesFrom(IDC_UNIT),
              (std::vector<WORD>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
}

// A desktop that places popups itself keeps the list beside its field, and
// may end it on its own (a click elsewhere that it kept): the box goes back
// to the item it showed before the list dropped.
TEST_F(ComboBoxTest, TheListOpensBesideItsFieldAndTheDesktopCanEndIt)
{
    Open();
    // The sorted box, because the handler does not refill it. Its selection survives the drop, so
    // there is an item to go back to.
    const HWND unit = Item(IDC_SORTED);
    Add(unit, {"Acres", "Hectares", "Sq. Feet"});
    SendMessage(unit, CB_SETCURSEL, 0);
    m_host.Click(unit);
    Pump();
    ASSERT_TRUE(Dropped(unit));
    RECT field;
    GetWindowRect(unit, &field);
    const auto described = m_host.Described().find(List(unit));
    ASSERT_NE(described, m_host.Described().end());
    // The host is told the field's rectangle as the anchor, in the same screen coordinates that
    // GetWindowRect gives.
    EXPECT_EQ(described->second.anchor, field);
    m_host.Press(VK_DOWN);
    Pump();
    EXPECT_EQ(Selection(unit), 1);
    // Drops the notifications of opening and of the Down key, so that just those of the forced end
    // are left.
    Notices().clear();

    InputCancelMode();
    Pump();
    EXPECT_FALSE(Dropped(unit));
    EXPECT_FALSE(IsWindowVisible(List(unit)));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Selection(unit), 0);
    // Going back from item 1 to item 0 is itself a change, so CBN_SELCHANGE comes before the
    // cancel and the close.
    EXPECT_EQ(CodesWithoutFocus(IDC_SORTED), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

// The row under the pointer is the one drawn highlighted, to the pixel: just
// above or below the drawn highlight the pointer is on the next row.
TEST_F(ComboBoxTest, TheDroppedListHighlightsTheRowDrawnUnderThePointer)
{
    Open();
    const HWND unit = Item(IDC_UNIT);
    m_host.Press(VK_F4);
    Pump();
    m_host.MoveTo(List(unit), Row(unit, 1));
    Pump();
    ASSERT_EQ(Hot(unit), 1);

    // Painting has to happen now, since the pixels read below must show the highlight at row 1.
    UpdateAllWindows();
    const Framebuffer& surface = *WindowSurface(List(unit));
    const int x = Row(unit, 1).x;
    // Started the wrong way round, so that the first highlighted pixel sets both. The bottom is
    // exclusive, one past the last highlighted line, and pixels of the item's text in this column
    // do no harm because just the extremes count.
    int top = INT_MAX, bottom = INT_MIN;
    for (int y = 0; y < surface.Height(); ++y) {
        if (surface.At(x, y) == SystemColor::Highlight) {
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    // Both edge lines of the highlight belong to row 1, while the line above is already row 0 and
    // the line below row 2. So the rows meet without a gap and the drawing agrees with the hit
    // test.
    const std::pair<int, int> pointerAt[] = {{top, 1}, {bottom - 1, 1}, {top - 1, 0}, {bottom, 2}};
    for (const auto& [y, hot] : pointerAt) {
        m_host.MoveTo(List(unit), POINT{x, y});
        Pump();
        EXPECT_EQ(Hot(unit), hot) << y;
    }
}

TEST_F(ComboBoxTest, PressingOnTheFieldAndReleasingOnAnItemChoosesIt)
{
    Open();
    const HWND unit = Item(IDC_UNIT);
    m_host.MouseDown(unit);
    Pump();
    ASSERT_TRUE(Dropped(unit));
    // The button is still down, so the arrow stays drawn pressed until the release, even though
    // that comes over the list.
    EXPECT_TRUE(State(unit).arrowPressed);
    m_host.MoveTo(List(unit), Row(unit, 2));
    // A single press, drag and release makes the choice; no second click is needed.
    m_host.MouseUp(List(unit), Row(unit, 2));
    Pump();
    EXPECT_FALSE(Dropped(unit));
    EXPECT_FALSE(State(unit).arrowPressed);
    EXPECT_EQ(Selection(unit), 2);
}

TEST_F(ComboBoxTest, KeysOpenTheListArrowsChooseAtOnceAndTheClosingKeysKeepTheChoice)
{
    // Each way of opening is tried with each way of closing, 2 * 4 = 8 rounds, each on a dialog of
    // its own.
    const std::pair<const char*, std::function<void()>> openers[] = {
        {"F4", [&] { m_host.Press(VK_F4); }},
        {"Alt+Down", [&] { AltKey(VK_DOWN); }},
    };
    const std::pair<const char*, std::function<void()>> closers[] = {
        {"Enter", [&] { m_host.Press(VK_RETURN); }},
        {"F4", [&] { m_host.Press(VK_F4); }},
        {"Alt+Up", [&] { AltKey(VK_UP); }},
        {"Alt+Down", [&] { AltKey(VK_DOWN); }},
    };
    for (const auto& [openName, open] : openers) {
        for (const auto& [closeName, close] : closers) {
            SCOPED_TRACE(std::string(openName) + " / " + closeName);
            Open();
            const HWND unit = Item(IDC_UNIT);
            ASSERT_EQ(GetFocus(), unit);
            open();
            Pump();
            ASSERT_TRUE(Dropped(unit));
            EXPECT_EQ(SendMessage(unit, CB_GETCOUNT), 3);

            // Starting from no selection, the keys lead through 0, 1, 2 and back to 1. That is
            // four changes, and four CBN_SELCHANGE codes below.
            for (UINT key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP})
                m_host.Press(key);
            Pump();
            EXPECT_EQ(Hot(unit), 1);
            EXPECT_EQ(Selection(unit), 1); // the field shows it while the list is open
            EXPECT_TRUE(Dropped(unit));

            close();
            Pump();
            EXPECT_FALSE(Dropped(unit));
            EXPECT_EQ(Selection(unit), 1);
            // The closing key adds no CBN_SELCHANGE, since the arrows had already made the choice;
            // it only confirms it with CBN_SELENDOK.
            EXPECT_EQ(CodesFrom(IDC_UNIT), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE,
                                                             CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDOK,
                                                             CBN_CLOSEUP}));

            // On the closed box Enter is the dialog's again.
            m_host.Press(VK_RETURN);
            Pump();
            EXPECT_EQ(Notices().back(), (Notice{IDOK, BN_CLICKED}));
            // The next round creates another dialog, and this one would otherwise stay behind it.
            DestroyWindow(m_dialog);
        }
    }
}

TEST_F(ComboBoxTest, ArrowsAndFirstLettersOnTheClosedBoxChangeTheSelection)
{
    Open();
    const HWND unit = Item(IDC_UNIT);
    // These stay as they are because the box is never opened here, so the handler never refills
    // it. Two items begin with S, which the letter steps need.
    Add(unit, {"Acres", "Hectares", "Sq. Feet", "Sq. Meters"});
    struct Step {
        std::function<void()> key;
        const char* name;
        int selection;
        bool notified;
    };
    // The steps build on each other: each starts from the selection the one before it left, so
    // their order matters. A letter search begins after the selected item, goes round the end and
    // ignores case. From 3, "s" comes round to 2, "S" goes on to 3, and "h" wraps to 1.
    const Step steps[] = {
        {[&] { m_host.Press(VK_DOWN); }, "Down from none", 0, true},
        {[&] { m_host.Press(VK_DOWN); }, "Down", 1, true},
        {[&] { m_host.Press(VK_UP); }, "Up", 0, true},
        {[&] { m_host.Press(VK_UP); }, "Up at the top", 0, false},
        {[&] { m_host.Press(VK_END); }, "End", 3, true},
        {[&] { m_host.Press(VK_DOWN); }, "Down at the bottom", 3, false},
        {[&] { m_host.Type("s"); }, "s wraps to the first S", 2, true},
        {[&] { m_host.Type("S"); }, "S again", 3, true},
        {[&] { m_host.Type("h"); }, "h", 1, true},
        {[&] { m_host.Type("x"); }, "no item starts with x", 1, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Notices().clear();
        step.key();
        Pump();
        EXPECT_EQ(Selection(unit), step.selection);
        // A key that leaves the selection where it was must not notify, as with Up at the top or a
        // letter that nothing starts with.
        EXPECT_EQ(CodesFrom(IDC_UNIT), step.notified ? std::vector<WORD>{CBN_SELCHANGE} : std::vector<WORD>());
        EXPECT_FALSE(Dropped(unit));
        EXPECT_EQ(GetFocus(), unit); // "s" is not taken as the mnemonic of "&Sorted:"
    }
}

TEST_F(ComboBoxTest, EscapeAndClicksOutsideCloseGoingBackToTheItemChosenBefore)
{
    HWND other = nullptr;
    struct Case {
        const char* name;
        std::function<void()> close;
        int focus; // 0: no control of the dialog
    };
    // The clicks on the button and on the field are used up by closing the list: the focus stays
    // and the list does not open again. Tab closes and still moves on, and the new window takes
    // the focus out of the dialog.
    const Case cases[] = {
        {"Escape", [&] { m_host.Press(VK_ESCAPE); }, IDC_UNIT},
        {"click on a button", [&] { m_host.Click(Item(IDC_NEXT)); }, IDC_UNIT},
        {"click on the field", [&] { m_host.Click(Item(IDC_UNIT)); }, IDC_UNIT},
        {"Tab", [&] { m_host.Press(VK_TAB); }, IDC_SORTED},
        {"another window comes forward",
         [&] { other = CreateWindowEx(0, "Static", "Other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, 0); },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        const HWND unit = Item(IDC_UNIT);
        Add(unit, {"Acres", "Hectares", "Sq. Feet"});
        // Not the item the box goes back to: the refill on opening drops it. The selection as the
        // list appears is -1, and that is what a cancel restores.
        SendMessage(unit, CB_SETCURSEL, 2);
        m_host.Press(VK_F4); // the handler refills the list: nothing is chosen
        m_host.Press(VK_DOWN);
        Pump();
        ASSERT_EQ(Hot(unit), 0);
        ASSERT_EQ(Selection(unit), 0);

        c.close();
        Pump();
        EXPECT_FALSE(Dropped(unit));
        EXPECT_FALSE(IsWindowVisible(List(unit)));
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(Selection(unit), -1);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focus);
        // The first CBN_SELCHANGE is from the Down key, the second from going back to no
        // selection. One CBN_DROPDOWN shows that the box was not opened a second time.
        EXPECT_EQ(CodesWithoutFocus(IDC_UNIT), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE,
                                                                 CBN_SELENDCANCEL, CBN_CLOSEUP}));
        // Nothing else reached the dialog: no Cancel, no click on the button.
        for (const Notice& n : Notices())
            EXPECT_TRUE(n.id == IDC_UNIT || n.id == IDC_SORTED) << n.id;
        DestroyWindow(m_dialog);
        // Cleared as it is destroyed, so that a following round does not destroy the same window
        // again.
        if (other)
            DestroyWindow(std::exchange(other, nullptr));
    }
}

TEST_F(ComboBoxTest, TheListScrollsToKeepTheHighlightInViewAndByItsScrollBar)
{
    Open();
    const HWND sorted = Item(IDC_SORTED);
    for (int i = 0; i < 20; ++i) {
        // Starting at 100 gives all the numbers three digits, so the box's text order is also
        // their numeric order and index i holds "Item 100 + i".
        const std::string item = "Item " + std::to_string(100 + i);
        SendMessage(sorted, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    // The unit box has had the focus since the dialog opened, and F4 goes to whichever box has it.
    SetFocus(sorted);
    m_host.Press(VK_F4);
    Pump();
    const HWND list = List(sorted);
    // Refers to the list's live state, so a layout computed from it later shows the scroll
    // position of that moment.
    const ComboListState& s = *WindowExtraOf<ComboListState>(list);
    RECT popup, client;
    GetWindowRect(list, &popup);
    GetClientRect(list, &client);
    // Twenty items, but room for five: 5 * 13 + 2 = 67 pixels. The rest has to be scrolled to.
    EXPECT_EQ(popup.Height(), 5 * 13 + 2);
    // Taken once while the list is at the top. The steps use it for the down arrow and the track,
    // but compute a fresh layout for the scroll box, which moves as the list scrolls.
    const ComboListLayout layout = LayoutComboList(s, client);
    ASSERT_TRUE(layout.scrollBar);

    const auto center = [](RECT r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    struct Step {
        const char* name;
        std::function<void()> act;
        int topIndex;
    };
    // Each step goes on from the last. End shows items 15 to 19, so the top is 20 - 5 = 15. Five
    // times Down from 0 highlights 5, and the list scrolls just far enough, to 1. The arrows move
    // by one row, and a click below the scroll box by a page of five, from 1 to 6.
    const Step steps[] = {
        {"End", [&] { m_host.Press(VK_END); }, 15},
        {"Home", [&] { m_host.Press(VK_HOME); }, 0},
        {"five times Down", [&] { for (int i = 0; i < 5; ++i) m_host.Press(VK_DOWN); }, 1},
        {"down arrow", [&] { m_host.Click(list, center(layout.downArrow)); }, 2},
        {"up arrow", [&] { m_host.Click(list, center(LayoutComboList(s, client).upArrow)); }, 1},
        {"below the scroll box", [&] { m_host.Click(list, POINT{center(layout.track).x, layout.track.bottom - 2}); }, 6},
        {"scroll box dragged to the end",
         [&] {
             const RECT thumb = LayoutComboList(s, client).thumb;
             m_host.MouseDown(list, center(thumb));
             // Released 40 pixels below the list: the drag goes on outside it, and the position
             // stops at the last full page.
             m_host.MoveTo(list, POINT{center(thumb).x, client.bottom + 40});
             m_host.MouseUp(list, POINT{center(thumb).x, client.bottom + 40});
         },
         15},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        Pump();
        EXPECT_EQ(TopIndex(sorted), step.topIndex);
        // Using the scroll bar neither chooses an item nor closes the list.
        EXPECT_TRUE(Dropped(sorted));
    }
    // Row counts visible rows, not items: with 15 at the top, row 1 is item 16.
    m_host.Click(list, Row(sorted, 1));
    Pump();
    EXPECT_EQ(Selection(sorted), 16);
    EXPECT_EQ(GetWindowText(sorted), "Item 116");
}

TEST_F(ComboBoxTest, SortedBoxesInsertInOrderAndKeepTheirSelectedItem)
{
    Open();
    struct Case {
        int id;
        std::vector<LRESULT> indices;
        std::vector<std::string> order;
        int selectionAfter; // "b" was selected before "a" came
    };
    // CB_ADDSTRING returns where the item went. Without sorting, "a" goes to the end and "b" stays
    // at 0. Sorted, "a" goes in at 0 and pushes the selected "b" to 1, and the selection must
    // follow it. "C" after "b" shows that the order ignores case; by character codes it would come
    // first.
    const Case cases[] = {
        {IDC_UNIT, {0, 1, 2}, {"b", "C", "a"}, 0},
        {IDC_SORTED, {0, 1, 0}, {"a", "b", "C"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const HWND combo = Item(c.id);
        std::vector<LRESULT> indices;
        for (const char* item : {"b", "C"})
            indices.push_back(SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item)));
        // Selected before the last item is added, so that adding has a selection to disturb.
        SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(indices[0]));
        indices.push_back(SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a")));
        EXPECT_EQ(indices, c.indices);
        EXPECT_EQ(State(combo).items, c.order);
        EXPECT_EQ(Selection(combo), c.selectionAfter);
    }
}

TEST_F(ComboBoxTest, MessagesAnswerFromTheItemsAndResettingDropsTheSelection)
{
    Open();
    const HWND unit = Item(IDC_UNIT);
    Add(unit, {"Feet", "Inches"});
    EXPECT_EQ(SendMessage(unit, CB_GETCOUNT), 2);
    // The length leaves out the terminating nul, so a caller's buffer needs one character more
    // than this.
    EXPECT_EQ(SendMessage(unit, CB_GETLBTEXTLEN, 1), 6);
    char text[16] = {};
    EXPECT_EQ(SendMessage(unit, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text)), 6);
    EXPECT_STREQ(text, "Inches");
    // Index 2 is one past the last of two items, the nearest index that must be refused.
    EXPECT_EQ(SendMessage(unit, CB_GETLBTEXTLEN, 2), CB_ERR);
    EXPECT_EQ(SendMessage(unit, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text)), CB_ERR);

    EXPECT_EQ(SendMessage(unit, CB_SETCURSEL, 1), 1);
    // An index out of range is not simply ignored: it returns CB_ERR and also clears the
    // selection, which was 1.
    EXPECT_EQ(SendMessage(unit, CB_SETCURSEL, 5), CB_ERR);
    EXPECT_EQ(Selection(unit), -1);
    SendMessage(unit, CB_SETCURSEL, 0);
    SendMessage(unit, CB_RESETCONTENT);
    EXPECT_EQ(SendMessage(unit, CB_GETCOUNT), 0);
    EXPECT_EQ(Selection(unit), -1);
    EXPECT_EQ(GetWindowText(unit), "");
    EXPECT_TRUE(Notices().empty()); // the program's own changes notify nothing

    // Dropping by message notifies as the user's opening does.
    SendMessage(unit, CB_SHOWDROPDOWN, TRUE);
    EXPECT_TRUE(Dropped(unit));
    EXPECT_EQ(SendMessage(unit, CB_GETCOUNT), 3);
    SendMessage(unit, CB_SHOWDROPDOWN, FALSE);
    EXPECT_FALSE(Dropped(unit));
    // Closing by message counts as a cancel. There is no CBN_SELCHANGE because nothing was
    // selected before or after.
    EXPECT_EQ(CodesFrom(IDC_UNIT), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));

    // The program's choice while the list is open stays when it closes.
    SendMessage(unit, CB_SHOWDROPDOWN, TRUE);
    // Closing by message would go back to the selection the list opened with, none after the
    // refill. A selection set by the program replaces that, so item 2 remains.
    SendMessage(unit, CB_SETCURSEL, 2);
    SendMessage(unit, CB_SHOWDROPDOWN, FALSE);
    EXPECT_EQ(Selection(unit), 2);
}

TEST_F(ComboBoxTest, TheBoxAndItsListLeadToEachOtherAndTheListTellsWhereItsRowsAre)
{
    Open();
    const HWND unit = Item(IDC_UNIT);
    COMBOBOXINFO info;
    ASSERT_TRUE(SendMessage(unit, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(info.hwndCombo, unit);
    // The list window is made on the first drop, so a caller that wants it has to ask again after
    // opening.
    EXPECT_EQ(info.hwndList, nullptr); // not dropped yet

    m_host.Press(VK_F4);
    Pump();
    ASSERT_TRUE(SendMessage(unit, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(info.hwndList, List(unit));
    COMBOBOXINFO fromList;
    // The list answers the combo box's message as well, so code that has found just the popup can
    // get to its box.
    ASSERT_TRUE(SendMessage(List(unit), CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&fromList)));
    EXPECT_EQ(fromList.hwndCombo, unit);

    // An item's row is where a click chooses it.
    RECT row{};
    // The rectangle is in the list's own coordinates, the ones the host's mouse calls take, so its
    // middle can be clicked as it is.
    ASSERT_NE(SendMessage(List(unit), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row)), LB_ERR);
    const POINT middle{(row.left + row.right) / 2, (row.top + row.bottom) / 2};
    m_host.MoveTo(List(unit), middle);
    m_host.Click(List(unit), middle);
    Pump();
    EXPECT_EQ(Selection(unit), 1);
    // The hidden list still answers after the choice has closed it, and an index past the items
    // gets LB_ERR.
    EXPECT_EQ(SendMessage(List(unit), LB_GETITEMRECT, 99, reinterpret_cast<LPARAM>(&row)), LB_ERR);
}

} // namespace
