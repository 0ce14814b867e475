// The edit box driven as a user drives it, through the headless host, in a
// small dialog with the kinds of box the converter uses.

#include "platform/controls/standard_classes.h"
#include "platform/controls/edit.h"
#include "platform/dialog/dialog.h"
#include "platform/headless/headless_host.h"
#include "platform/paint/framebuffer.h"
#include "platform/paint/system_colors.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/styles.h"
#include "platform/win/text_metrics.h"
#include "platform/win/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

enum TestBox {
    IDC_PLAIN = 200,    // like the value box: no ES_AUTOHSCROLL
    IDC_READONLY = 201, // like the result box: read-only digits
    IDC_SCROLLING = 202,
    IDC_DIGITS = 203,
};

constexpr DWORD kBox = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_LEFT;

constexpr DialogItemTemplate kItems[] = {
    {0, 0, kBox, 10, 10, 60, 14, IDC_PLAIN, "Edit", ""},
    {0, 0, kBox | ES_READONLY | ES_NUMBER, 10, 30, 60, 14, IDC_READONLY, "Edit", "25.4 mm"},
    {0, 0, kBox | ES_AUTOHSCROLL, 10, 50, 60, 14, IDC_SCROLLING, "Edit", ""},
    {0, 0, kBox | ES_NUMBER, 10, 70, 60, 14, IDC_DIGITS, "Edit", ""},
};

struct Notification {
    int id;
    WORD code;
    friend bool operator==(const Notification&, const Notification&) = default;
};

std::vector<Notification>& Notifications()
{
    static std::vector<Notification> notifications;
    return notifications;
}

// Records every notification, and behaves towards the plain box as the
// converter does towards its value box: it selects the whole text when the
// box gets the focus, and again when the box holds a text it rejects.
INT_PTR BoxDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COMMAND)
        return message == WM_INITDIALOG ? TRUE : FALSE;
    const int id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    Notifications().push_back({id, code});
    const auto box = reinterpret_cast<HWND>(lParam);
    if (id == IDC_PLAIN && code == EN_SETFOCUS) {
        SendMessage(box, EM_SETSEL, 0, -1);
        SendMessage(box, EM_SCROLLCARET);
    }
    if (id == IDC_PLAIN && code == EN_CHANGE && GetWindowText(box) == "-")
        SendMessage(box, EM_SETSEL, 0, -1);
    if (id == IDCANCEL)
        EndDialog(dialog, IDCANCEL);
    return TRUE;
}

class EditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStandardClasses();
        DialogTemplate t;
        t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT;
        t.cx = 100;
        t.cy = 100;
        t.title = "Edit";
        t.items = kItems;
        t.cDlgItems = static_cast<WORD>(t.items.size());
        m_dialog = CreateDialogIndirectParam(t, nullptr, BoxDialogProc, 0);
        ASSERT_NE(m_dialog, nullptr);
        Pump();
        Notifications().clear();
    }
    void TearDown() override { ResetWindowing(); }

    HWND Box(int id) const { return GetDlgItem(m_dialog, id); }
    const EditState& State(int id) const { return *WindowExtraOf<EditState>(Box(id)); }
    std::string Text(int id) const { return GetWindowText(Box(id)); }
    std::pair<int, int> Selection(int id) const
    {
        const auto packed = static_cast<std::uintptr_t>(SendMessage(Box(id), EM_GETSEL));
        return {LOWORD(packed), HIWORD(packed)};
    }
    std::size_t Caret(int id) const { return State(id).model.Caret(); }
    int Count(int id, WORD code) const
    {
        return static_cast<int>(std::ranges::count(Notifications(), Notification{id, code}));
    }

    void Pump() { m_host.PumpUntilIdle(m_dialog); }
    void Focus(int id)
    {
        SetDialogFocus(Box(id));
        Pump();
        Notifications().clear();
    }
    void SetText(int id, const char* text)
    {
        SetWindowText(Box(id), text);
        Notifications().clear();
    }
    // A key with modifiers held down.
    void Press(std::initializer_list<UINT> modifiers, UINT key)
    {
        for (UINT m : modifiers)
            m_host.KeyDown(m);
        m_host.Press(key);
        for (UINT m : modifiers)
            m_host.KeyUp(m);
        Pump();
    }
    void Type(std::string_view text)
    {
        m_host.Type(text);
        Pump();
    }
    void Backspace()
    {
        m_host.Press(VK_BACK, '\b');
        Pump();
    }
    void Ctrl(char letter)
    {
        m_host.PressCtrl(letter);
        Pump();
    }
    void Paste(std::string_view utf8)
    {
        m_host.SetClipboardText(utf8);
        Ctrl('v');
    }

    // The client point of a text position (or a few pixels right of it).
    POINT PointAt(int id, std::size_t position, int offset = 0) const
    {
        const RECT area = EditTextRect(Box(id));
        const int x = MeasureTextWidth(std::string_view(Text(id)).substr(0, position));
        return {area.left + x - State(id).scrollX + offset, (area.top + area.bottom) / 2};
    }
    // The columns, in the box's client coordinates, that its selection
    // highlight covers on the screen.
    std::pair<int, int> DrawnHighlight(int id) const
    {
        UpdateAllWindows();
        const Framebuffer& surface = *WindowSurface(m_dialog);
        RECT window, client;
        GetWindowRect(m_dialog, &window);
        GetClientRect(Box(id), &client);
        POINT origin{0, 0};
        ClientToScreen(Box(id), &origin);
        int left = INT_MAX, right = INT_MIN;
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                if (surface.At(origin.x - window.left + x, origin.y - window.top + y) == SystemColor::Highlight) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                }
            }
        }
        return {left, right};
    }
    std::pair<int, int> DoubleClickAt(int id, int clientX)
    {
        const RECT area = EditTextRect(Box(id));
        m_host.DoubleClick(Box(id), POINT{clientX, (area.top + area.bottom) / 2});
        Pump();
        return Selection(id);
    }
    // A client point of a box in its top-level window's coordinates.
    POINT WindowPointOf(int id, POINT client) const
    {
        ClientToScreen(Box(id), &client);
        RECT window;
        GetWindowRect(m_dialog, &window);
        return {client.x - window.left, client.y - window.top};
    }
    // How many digits the plain boxes take.
    int Capacity(int id) const { return EditTextRect(Box(id)).Width() / MeasureTextWidth("0"); }

    HeadlessHost m_host;
    HWND m_dialog = nullptr;
};

TEST_F(EditTest, TypingAndKeyboardSelectionEditTheText)
{
    Focus(IDC_PLAIN);
    Type("one two");
    EXPECT_EQ(Text(IDC_PLAIN), "one two");
    EXPECT_EQ(Count(IDC_PLAIN, EN_CHANGE), 7);

    Press({}, VK_HOME);
    Press({VK_SHIFT}, VK_RIGHT);
    Press({VK_SHIFT}, VK_RIGHT);
    EXPECT_EQ(Selection(IDC_PLAIN), std::make_pair(0, 2));
    Press({}, VK_RIGHT); // a selection collapses towards the key
    EXPECT_EQ(Selection(IDC_PLAIN), std::make_pair(2, 2));
    Press({VK_CONTROL}, VK_RIGHT);
    EXPECT_EQ(Caret(IDC_PLAIN), 4u);
    Press({VK_CONTROL, VK_SHIFT}, VK_END);
    Type("six");
    EXPECT_EQ(Text(IDC_PLAIN), "one six");
    Press({VK_CONTROL, VK_SHIFT}, VK_LEFT);
    EXPECT_EQ(Selection(IDC_PLAIN), std::make_pair(4, 7));
    EXPECT_EQ(Caret(IDC_PLAIN), 4u);
    Press({}, VK_DELETE);
    Backspace();
    EXPECT_EQ(Text(IDC_PLAIN), "one");
    Press({}, VK_HOME);
    Press({}, VK_DELETE);
    EXPECT_EQ(Text(IDC_PLAIN), "ne");
    // Up and Down move like Left and Right in a single line, and neither
    // these nor any other arrow leaves the box.
    Press({}, VK_DOWN);
    EXPECT_EQ(Caret(IDC_PLAIN), 1u);
    Press({}, VK_UP);
    EXPECT_EQ(Caret(IDC_PLAIN), 0u);
    EXPECT_EQ(GetFocus(), Box(IDC_PLAIN));
}

TEST_F(EditTest, ChangeNotificationsCountEveryChangeAndNothingElse)
{
    Focus(IDC_PLAIN);
    Type("12");
    Backspace();
    EXPECT_EQ(Count(IDC_PLAIN, EN_CHANGE), 3);

    Notifications().clear();
    SendMessage(Box(IDC_PLAIN), EM_SETSEL, 0, -1);
    SendMessage(Box(IDC_PLAIN), EM_SETSEL, 0, -1);
    Press({}, VK_LEFT);
    Backspace(); // at the start: nothing to delete
    Press({}, VK_DELETE);
    Type("\x81\t"); // not text
    EXPECT_EQ(Count(IDC_PLAIN, EN_CHANGE), 1);
    EXPECT_EQ(Text(IDC_PLAIN), "");

    // The program's own writes notify too, even when the text stays the same.
    Notifications().clear();
    SetWindowText(Box(IDC_PLAIN), "0");
    SetWindowText(Box(IDC_PLAIN), "0");
    EXPECT_EQ(Count(IDC_PLAIN, EN_CHANGE), 2);
    EXPECT_EQ(Selection(IDC_PLAIN), std::make_pair(0, 0));
}

TEST_F(EditTest, ANotificationHandlerThatSelectsTheTextIsNotUndoneByTheEdit)
{
    Focus(IDC_PLAIN);
    Type("-");
    EXPECT_EQ(Selection(IDC_PLAIN), std::make_pair(0, 1));
    Type("5");
    EXPECT_EQ(Text(IDC_PLAIN), "5");
}

TEST_F(EditTest, FocusNotificationsFollowTheFocus)
{
    Focus(IDC_PLAIN);
    EXPECT_TRUE(State(IDC_PLAIN).focused);
    m_host.Press(VK_TAB);
    Pump();
    const std::vector<Notification> expected = {{IDC_PLAIN, EN_KILLFOCUS}, {IDC_READONLY, EN_SETFOCUS}};
    EXPECT_EQ(Notifications(), expected);
    EXPECT_FALSE(State(IDC_PLAIN).focused);
    EXPECT_TRUE(State(IDC_READONLY).focused);
    // The dialog selects the whole text of a box that Tab reaches.
    EXPECT_EQ(Selection(IDC_READONLY), std::make_pair(0, 7));
}

TEST_F(EditTest, MouseClicksDragsAndDoubleClicksSelect)
{
    SetText(IDC_PLAIN, "1.5 e+3 kg");
    Focus(IDC_SCROLLING);
    // The click takes the focus, and the caret goes where it was clicked
    // although the focus handler selected everything.
    m_host.Click(Box(IDC_PLAIN), PointAt(IDC_PLAIN, 2, 2));
    Pump();
    EXPECT_EQ(GetFocus(), Box(IDC_PLAIN));
    EXPECT_EQ(Count(IDC_PLAIN, EN_SETFOCUS), 1);
    EXPECT_EQ(Selection(IDC_PLAIN), std::make_pair(2, 2));
    // A point right of a character's middle puts the caret after it.
    m_host.Click(Box(IDC_PLAIN), PointAt(IDC_PLAIN, 5, -2));
    Pump();
    EXPECT_EQ(Caret(IDC_PLAIN), 5u);

    m_host.MouseDown(Box(IDC_PLAIN), PointAt(IDC_PLAIN, 8));
    m_host.MoveTo(Box(IDC_PLAIN), PointAt(IDC_PLAIN, 1));
    m_host.MouseUp(Box(IDC_PLAIN), PointAt(IDC_PLAIN, 1));
    Pump();
    EXPECT_EQ(Selection(IDC_PLAIN), std::make_pair(1, 8));
    EXPECT_EQ(Caret(IDC_PLAIN), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
    // After the button is up, moving the mouse selects nothing more.
    m_host.MoveTo(Box(IDC_PLAIN), PointAt(IDC_PLAIN, 10));
    Pump();
    EXPECT_EQ(Selection(IDC_PLAIN), std::make_pair(1, 8));

    m_host.DoubleClick(Box(IDC_PLAIN), PointAt(IDC_PLAIN, 6, 1));
    Pump();
    EXPECT_EQ(Selection(IDC_PLAIN), std::make_pair(4, 7));
    Type("9");
    EXPECT_EQ(Text(IDC_PLAIN), "1.5 9 kg");
}

// A double-click picks the word, or the run of spaces, under the pointer:
// one pixel either side of a drawn word's edge must give a different pick.
TEST_F(EditTest, TheMouseFindsTheCharactersWhereTheyAreDrawn)
{
    struct Case {
        int id;
        std::string text;
        std::pair<int, int> word;
    };
    const std::string longRun(30, '0');
    const Case cases[] = {
        {IDC_PLAIN, "12 345 6789", {3, 6}},
        {IDC_SCROLLING, longRun + " 345 6789", {31, 34}}, // scrolled to its end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetText(c.id, c.text.c_str());
        Focus(c.id);
        Press({}, VK_END);
        SendMessage(Box(c.id), EM_SETSEL, static_cast<WPARAM>(c.word.first), c.word.second);
        const auto [left, right] = DrawnHighlight(c.id);
        ASSERT_LT(left, right);
        EXPECT_EQ(DoubleClickAt(c.id, left), c.word);
        EXPECT_EQ(DoubleClickAt(c.id, right - 1), c.word);
        EXPECT_EQ(DoubleClickAt(c.id, left - 1), std::make_pair(c.word.first - 1, c.word.first));
        EXPECT_EQ(DoubleClickAt(c.id, right), std::make_pair(c.word.second, c.word.second + 1));
        // The box tells where a character is drawn, scrolled as it is.
        EXPECT_EQ(GET_X_LPARAM(SendMessage(Box(c.id), EM_POSFROMCHAR, static_cast<WPARAM>(c.word.first))), left);
        EXPECT_EQ(GET_X_LPARAM(SendMessage(Box(c.id), EM_POSFROMCHAR, static_cast<WPARAM>(c.word.second))), right);
    }
}

TEST_F(EditTest, TheCaretBlinksInTheFocusedBoxAndShowsAtOnceAfterAMove)
{
    SetText(IDC_PLAIN, "12.5");
    Focus(IDC_PLAIN);
    const EditState& box = State(IDC_PLAIN);
    EXPECT_TRUE(box.caretShown);
    for (bool shown : {false, true, false}) {
        m_host.AdvanceTime(kCaretBlinkPeriod, m_dialog);
        EXPECT_EQ(box.caretShown, shown);
    }
    // A move shows the caret and starts a whole period again.
    Press({}, VK_LEFT);
    EXPECT_TRUE(box.caretShown);
    m_host.AdvanceTime(kCaretBlinkPeriod - 10, m_dialog);
    EXPECT_TRUE(box.caretShown);
    Type("0");
    m_host.AdvanceTime(kCaretBlinkPeriod - 10, m_dialog);
    EXPECT_TRUE(box.caretShown);
    m_host.AdvanceTime(20, m_dialog);
    EXPECT_FALSE(box.caretShown);

    // The focus takes the blink along; without it no timer runs at all.
    Focus(IDC_READONLY);
    EXPECT_FALSE(box.caretShown);
    EXPECT_TRUE(State(IDC_READONLY).caretShown);
    SetFocus(nullptr);
    EXPECT_FALSE(State(IDC_READONLY).caretShown);
    EXPECT_FALSE(NextTimerDue().has_value());
}

TEST_F(EditTest, TheBlinkKeepsStepWithAClockOfTheDialogSoThatBothWakeTheProgramTogether)
{
    SetTimer(m_dialog, 7, 1000, nullptr); // a clock, ticking from now on
    m_host.AdvanceTime(300);
    Focus(IDC_PLAIN);
    const EditState& box = State(IDC_PLAIN);
    // Shown from 300 ms to the clock's tick at 1000, hidden to 1500, shown
    // to 2000, and so on: every other change of the caret comes with a tick.
    const std::pair<Millis, bool> steps[] = {{699, true}, {1, false}, {499, false}, {1, true}, {500, false}, {500, true}};
    for (const auto& [ms, shown] : steps) {
        m_host.AdvanceTime(ms, m_dialog);
        EXPECT_EQ(box.caretShown, shown);
    }
    KillTimer(m_dialog, 7);
}

TEST_F(EditTest, APlainBoxRefusesAnInsertionThatWouldNotFit)
{
    const int capacity = Capacity(IDC_PLAIN);
    Focus(IDC_PLAIN);
    Type(std::string(static_cast<std::size_t>(capacity) + 1, '7'));
    EXPECT_EQ(Text(IDC_PLAIN), std::string(static_cast<std::size_t>(capacity), '7'));
    EXPECT_EQ(Count(IDC_PLAIN, EN_CHANGE), capacity);

    // A full box can still be edited when the edit does not widen it. The
    // digits of the dialog font are all as wide as "0".
    Backspace();
    Type("1");
    EXPECT_EQ(Text(IDC_PLAIN).back(), '1');
    SendMessage(Box(IDC_PLAIN), EM_SETSEL, 0, 2);
    Type("4");
    Type("5");
    Type("6");
    EXPECT_EQ(Text(IDC_PLAIN).substr(0, 3), "457");

    // A paste is taken whole or not at all.
    SetText(IDC_PLAIN, "12");
    Press({}, VK_END);
    Paste(std::string(static_cast<std::size_t>(capacity) - 1, '3'));
    EXPECT_EQ(Text(IDC_PLAIN), "12");
    EXPECT_EQ(Count(IDC_PLAIN, EN_CHANGE), 0);
    Paste(std::string(static_cast<std::size_t>(capacity) - 2, '3'));
    EXPECT_EQ(Text(IDC_PLAIN).size(), static_cast<std::size_t>(capacity));
    EXPECT_EQ(State(IDC_PLAIN).scrollX, 0);
}

TEST_F(EditTest, AMebibytePasteIsRefusedByAPlainBoxAndTakenByAScrollingOne)
{
    const std::string huge(std::size_t{1} << 20, '8');
    SetText(IDC_PLAIN, "1");
    Focus(IDC_PLAIN);
    Paste(huge);
    EXPECT_EQ(Text(IDC_PLAIN), "1");
    EXPECT_EQ(Count(IDC_PLAIN, EN_CHANGE), 0);

    Focus(IDC_SCROLLING);
    Paste(huge);
    EXPECT_EQ(SendMessage(Box(IDC_SCROLLING), WM_GETTEXTLENGTH), LRESULT{1} << 20);
    EXPECT_EQ(Count(IDC_SCROLLING, EN_CHANGE), 1);
    EXPECT_EQ(Caret(IDC_SCROLLING), huge.size());
    // Too long for the packed selection, which says so.
    EXPECT_EQ(SendMessage(Box(IDC_SCROLLING), EM_GETSEL), -1);
    // The box scrolled to keep the caret at its right edge.
    const int visible = EditTextRect(Box(IDC_SCROLLING)).Width();
    EXPECT_EQ(State(IDC_SCROLLING).scrollX, MeasureTextWidth(huge) - visible);
    // A click far along the text still finds its character.
    m_host.Click(Box(IDC_SCROLLING), PointAt(IDC_SCROLLING, huge.size() - 3));
    Pump();
    EXPECT_EQ(Caret(IDC_SCROLLING), huge.size() - 3);
}

TEST_F(EditTest, PasteTakesTheFirstLineInTheBoxCodePageOrNothing)
{
    struct Case {
        const char* clipboard; // UTF-8
        const char* text;      // what the box then holds
    };
    const Case cases[] = {
        {"\xE2\x82\xAC" "5", "\x80" "5"},  // the euro sign is in the code page
        {"caf\xC3\xA9", "caf\xE9"},
        {"12\r\n34", "12"},                // a single line box drops the rest
        {"7\n\xE2\x86\x92", "7"},          // what is dropped is not judged
        {"\xE2\x86\x92" "5", "ab"},        // an arrow is not in the code page: refused whole
        {"a\tb", "a\tb"},                  // tabs stay: only a line break ends the line
        {"a\x01" "b", "ab"},               // other control characters are not text
        {"\xC2\x81", "ab"},                // an undefined byte of the code page
        {"\xC3", "ab"},                    // broken UTF-8
        {"", "ab"},
        {"\nabc", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        SetText(IDC_PLAIN, "ab");
        Focus(IDC_PLAIN); // which selects "ab"
        Paste(c.clipboard);
        EXPECT_EQ(Text(IDC_PLAIN), c.text);
        EXPECT_EQ(Count(IDC_PLAIN, EN_CHANGE), Text(IDC_PLAIN) == "ab" ? 0 : 1);
    }
    SetText(IDC_PLAIN, "ab");
    m_host.ClearClipboard();
    Focus(IDC_PLAIN);
    Ctrl('v');
    EXPECT_EQ(Text(IDC_PLAIN), "ab");
}

TEST_F(EditTest, WhatTheUserSelectsIsTheDesktopsSelectionAndAMiddleClickPastesIt)
{
    SetText(IDC_PLAIN, "12.5 cm");
    SetText(IDC_SCROLLING, "ab");
    const auto primary = [&] { return m_host.GetClipboardText(ClipboardKind::Primary).value_or("(none)"); };
    Focus(IDC_PLAIN); // the box selects all as it takes the focus: not the user's selection
    EXPECT_EQ(primary(), "(none)");
    Press({}, VK_HOME);
    Press({VK_SHIFT}, VK_RIGHT);
    Press({VK_SHIFT}, VK_RIGHT);
    EXPECT_EQ(primary(), "12");
    DoubleClickAt(IDC_PLAIN, PointAt(IDC_PLAIN, 6).x);
    EXPECT_EQ(primary(), "cm");
    m_host.MouseDown(Box(IDC_PLAIN), PointAt(IDC_PLAIN, 0));
    m_host.MoveTo(Box(IDC_PLAIN), PointAt(IDC_PLAIN, 4));
    m_host.MouseUp(Box(IDC_PLAIN), PointAt(IDC_PLAIN, 4));
    Pump();
    EXPECT_EQ(primary(), "12.5");

    // A middle click pastes it where the pointer is, as a paste: the box's
    // rules judge it, and its clipboard is not touched.
    m_host.SetClipboardText("clipboard");
    const POINT at = PointAt(IDC_SCROLLING, 1);
    m_host.MoveTo(Box(IDC_SCROLLING), at);
    InputMouseButton(m_dialog, WindowPointOf(IDC_SCROLLING, at), MouseButton::Middle, true);
    InputMouseButton(m_dialog, WindowPointOf(IDC_SCROLLING, at), MouseButton::Middle, false);
    Pump();
    EXPECT_EQ(Text(IDC_SCROLLING), "a12.5b");
    EXPECT_EQ(GetFocus(), Box(IDC_SCROLLING));
    EXPECT_EQ(Count(IDC_SCROLLING, EN_CHANGE), 1);
    EXPECT_EQ(m_host.GetClipboardText().value_or(""), "clipboard");
    m_host.SetClipboardText("x\x01y", ClipboardKind::Primary); // not text: refused whole
    InputMouseButton(m_dialog, WindowPointOf(IDC_SCROLLING, at), MouseButton::Middle, true);
    InputMouseButton(m_dialog, WindowPointOf(IDC_SCROLLING, at), MouseButton::Middle, false);
    Pump();
    EXPECT_EQ(Text(IDC_SCROLLING), "a12.5b");
}

TEST_F(EditTest, TypedCharactersAreSingleBytesOfTheCodePage)
{
    Focus(IDC_PLAIN);
    Type("\x80\xE9\x81\x7F\x1B");
    EXPECT_EQ(Text(IDC_PLAIN), "\x80\xE9");
    // The clipboard gets the text as UTF-8.
    Ctrl('a');
    Ctrl('c');
    EXPECT_EQ(m_host.GetClipboardText(), "\xE2\x82\xAC\xC3\xA9");
}

TEST_F(EditTest, CutCopyAndPasteByTheirKeys)
{
    SetText(IDC_PLAIN, "12345");
    Focus(IDC_PLAIN);
    SendMessage(Box(IDC_PLAIN), EM_SETSEL, 1, 3);
    Ctrl('x');
    EXPECT_EQ(Text(IDC_PLAIN), "145");
    EXPECT_EQ(m_host.GetClipboardText(), "23");
    Press({}, VK_END);
    Press({VK_SHIFT}, VK_INSERT);
    EXPECT_EQ(Text(IDC_PLAIN), "14523");
    Press({VK_SHIFT}, VK_HOME);
    Press({VK_CONTROL}, VK_INSERT);
    EXPECT_EQ(m_host.GetClipboardText(), "14523");
    SendMessage(Box(IDC_PLAIN), EM_SETSEL, 0, 1);
    Press({VK_SHIFT}, VK_DELETE);
    EXPECT_EQ(Text(IDC_PLAIN), "4523");
    EXPECT_EQ(m_host.GetClipboardText(), "1");
    SendMessage(Box(IDC_PLAIN), WM_CLEAR); // nothing selected: nothing cleared
    EXPECT_EQ(Text(IDC_PLAIN), "4523");
}

TEST_F(EditTest, AReadOnlyBoxSelectsAndCopiesButNeverChanges)
{
    Focus(IDC_READONLY);
    m_host.SetClipboardText("9");
    Ctrl('v');
    Type("5");
    Backspace();
    Press({}, VK_DELETE);
    Press({VK_SHIFT}, VK_DELETE);
    Ctrl('x');
    Ctrl('z');
    SendMessage(Box(IDC_READONLY), WM_CLEAR);
    SendMessage(Box(IDC_READONLY), WM_PASTE);
    EXPECT_EQ(Text(IDC_READONLY), "25.4 mm");
    EXPECT_EQ(Count(IDC_READONLY, EN_CHANGE), 0);
    EXPECT_EQ(m_host.GetClipboardText(), "9");
    EXPECT_TRUE(State(IDC_READONLY).readOnly);

    m_host.DoubleClick(Box(IDC_READONLY), PointAt(IDC_READONLY, 1));
    Pump();
    Ctrl('c');
    EXPECT_EQ(m_host.GetClipboardText(), "25.4");

    // The program sets the text, digits-only style or not.
    SetWindowText(Box(IDC_READONLY), "1.#INF");
    EXPECT_EQ(Text(IDC_READONLY), "1.#INF");
}

TEST_F(EditTest, ADigitsOnlyBoxRefusesOtherTypedCharactersButNotAPaste)
{
    Focus(IDC_DIGITS);
    Type("1a.2-e3 ");
    EXPECT_EQ(Text(IDC_DIGITS), "123");
    EXPECT_EQ(Count(IDC_DIGITS, EN_CHANGE), 3);
    Ctrl('a');
    Paste("4.5");
    EXPECT_EQ(Text(IDC_DIGITS), "4.5");
}

TEST_F(EditTest, UndoTakesBackTheLastEditAndUndoAgainRestoresIt)
{
    Focus(IDC_PLAIN);
    EXPECT_FALSE(SendMessage(Box(IDC_PLAIN), EM_CANUNDO));
    Type("12");
    Ctrl('a');
    Paste("3.5");
    EXPECT_EQ(Text(IDC_PLAIN), "3.5");
    Notifications().clear();
    Ctrl('z');
    EXPECT_EQ(Text(IDC_PLAIN), "12");
    EXPECT_EQ(Selection(IDC_PLAIN), std::make_pair(0, 2));
    EXPECT_EQ(Count(IDC_PLAIN, EN_CHANGE), 1);
    EXPECT_TRUE(SendMessage(Box(IDC_PLAIN), EM_UNDO));
    EXPECT_EQ(Text(IDC_PLAIN), "3.5");

    SetWindowText(Box(IDC_PLAIN), "0");
    EXPECT_FALSE(SendMessage(Box(IDC_PLAIN), EM_CANUNDO));
    EXPECT_FALSE(SendMessage(Box(IDC_PLAIN), WM_UNDO));
    EXPECT_EQ(Text(IDC_PLAIN), "0");
}

TEST_F(EditTest, TextAndSelectionMessages)
{
    SetText(IDC_PLAIN, "123456");
    const HWND box = Box(IDC_PLAIN);
    char buffer[8] = "xxxxxxx";
    EXPECT_EQ(SendMessage(box, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_STREQ(buffer, "123");
    EXPECT_EQ(SendMessage(box, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_EQ(SendMessage(box, WM_GETTEXTLENGTH), 6);

    struct Case {
        WPARAM start;
        LPARAM end;
        std::pair<int, int> selection;
        std::size_t caret;
    };
    const Case cases[] = {
        {0, -1, {0, 6}, 6},
        {static_cast<WPARAM>(-1), 0, {6, 6}, 6}, // takes the selection away, the caret stays
        {5, 2, {2, 5}, 2},                       // the caret goes to the end given
        {3, 99, {3, 6}, 6},
    };
    for (const Case& c : cases) {
        SendMessage(box, EM_SETSEL, c.start, c.end);
        EXPECT_EQ(Selection(IDC_PLAIN), c.selection) << c.start << " " << c.end;
        EXPECT_EQ(Caret(IDC_PLAIN), c.caret);
        EXPECT_EQ(SendMessage(box, EM_GETCARETINDEX), static_cast<LRESULT>(c.caret));
    }
    DWORD start = 0;
    DWORD end = 0;
    SendMessage(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(DWORD{3}, DWORD{6}));
    EXPECT_EQ(SendMessage(box, WM_GETDLGCODE), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
}

TEST_F(EditTest, AScrollingBoxKeepsTheCaretInViewAndAPlainBoxNeverScrolls)
{
    const std::size_t length = static_cast<std::size_t>(Capacity(IDC_SCROLLING)) * 2;
    Focus(IDC_SCROLLING);
    Type(std::string(length, '6'));
    EXPECT_EQ(Text(IDC_SCROLLING).size(), length);
    const int visible = EditTextRect(Box(IDC_SCROLLING)).Width();
    const int textWidth = MeasureTextWidth(Text(IDC_SCROLLING));
    EXPECT_EQ(State(IDC_SCROLLING).scrollX, textWidth - visible);
    Press({}, VK_HOME);
    EXPECT_EQ(State(IDC_SCROLLING).scrollX, 0);

    // The program's selection does not scroll until it asks for the caret.
    SendMessage(Box(IDC_SCROLLING), EM_SETSEL, 0, -1);
    EXPECT_EQ(State(IDC_SCROLLING).scrollX, 0);
    SendMessage(Box(IDC_SCROLLING), EM_SCROLLCARET);
    EXPECT_EQ(State(IDC_SCROLLING).scrollX, textWidth - visible);

    // Dragging past the right edge selects on and scrolls along.
    Press({}, VK_HOME);
    m_host.MouseDown(Box(IDC_SCROLLING), PointAt(IDC_SCROLLING, 0));
    Pump(); // the box captures the mouse, so that moves outside it reach it
    m_host.MoveTo(Box(IDC_SCROLLING), POINT{visible + 12, 5});
    m_host.MouseUp(Box(IDC_SCROLLING), POINT{visible + 12, 5});
    Pump();
    EXPECT_EQ(Selection(IDC_SCROLLING).first, 0);
    EXPECT_GT(Caret(IDC_SCROLLING), static_cast<std::size_t>(Capacity(IDC_SCROLLING)));
    EXPECT_GT(State(IDC_SCROLLING).scrollX, 0);

    SendMessage(Box(IDC_PLAIN), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Text(IDC_SCROLLING).c_str()));
    Focus(IDC_PLAIN);
    Press({}, VK_END);
    SendMessage(Box(IDC_PLAIN), EM_SCROLLCARET);
    EXPECT_EQ(State(IDC_PLAIN).scrollX, 0);
}

} // namespace
