// The converter right after it opens, and how it ends.

#include "platform/win/menu.h"
#include "tests/window/converter_fixture.h"

namespace {

// Checks the dialog's first state, its clock and the ways it ends by queueing steps and then
// calling Run, which plays them against the open dialog. What needs the live window is checked
// inside a step, because the window handle is null once Run has returned. The return code, the
// message count and the members are checked after it. The tests that loop build a new dialog for
// each case, so no text or clock reading carries over from one case to the next.
TEST_F(ConverterTest, OpensWithAreaCheckedEmptyListsAndZerosWithTheFocusOnTheFirstList)
{
    Step([this] {
        EXPECT_EQ(GetWindowText(Dlg().m_hWnd), "Quantaro");
        EXPECT_TRUE(Checked(IDC_AREA));
        // The loop relies on the category buttons having consecutive ids, as does the dialog when
        // it turns the checked button into a category.
        for (int id = IDC_DISTANCE; id <= IDC_WEIGHT; ++id)
            EXPECT_FALSE(Checked(id)) << id;
        EXPECT_EQ(Count(IDC_FROM_UNIT), 0);
        EXPECT_EQ(Count(IDC_TO_UNIT), 0);
        EXPECT_EQ(Text(IDC_VALUE), "0");
        EXPECT_EQ(Text(IDC_RESULT), "0");
        EXPECT_EQ(Text(IDC_CLOCK), "");
        EXPECT_EQ(GetFocus(), Item(IDC_FROM_UNIT));
        EXPECT_EQ(Dlg().m_nCategory, 0);
        EXPECT_EQ(Dlg().m_fValue, 0.0f);
        EXPECT_EQ(Dlg().m_dResult, 0.0);
        EXPECT_EQ(Dlg().m_nTimer, 1u);
        EXPECT_NE(Dlg().m_hIcon, nullptr);
        EXPECT_EQ(SendMessage(Dlg().m_hWnd, WM_GETICON, ICON_BIG), reinterpret_cast<LRESULT>(Dlg().m_hIcon));
        EXPECT_EQ(SendMessage(Dlg().m_hWnd, WM_GETICON, ICON_SMALL), reinterpret_cast<LRESULT>(Dlg().m_hIcon));
        EXPECT_NE(Dlg().m_ToolTip.m_hWnd, nullptr);

        // The system menu ends with a separator and the About item, added once.
        const HMENU menu = GetSystemMenu(Dlg().m_hWnd, FALSE);
        const int count = GetMenuItemCount(menu);
        EXPECT_EQ(GetMenuItemID(menu, count - 1), static_cast<UINT>(IDM_SYS_ABOUT));
        EXPECT_EQ(GetMenuString(menu, static_cast<UINT>(count - 1), MF_BYPOSITION), "&About Quantaro");
        EXPECT_TRUE(GetMenuState(menu, static_cast<UINT>(count - 2), MF_BYPOSITION) & MF_SEPARATOR);
        EXPECT_EQ(GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);

        // Centred in the work area.
        RECT r;
        GetWindowRect(Dlg().m_hWnd, &r);
        // The expected centre is (512, 384), and the halving drops a remainder: a window 401 wide
        // must start at 512 - 200 = 312.
        EXPECT_EQ(r.left, 512 - r.Width() / 2);
        EXPECT_EQ(r.top, 384 - r.Height() / 2);
    });
    Run();
}

TEST_F(ConverterTest, TheClockIsEmptyForItsFirstSecondThenShowsTheTimeOfDay)
{
    struct Case {
        std::time_t start; // one second before the tick
        const char* shown;
    };
    const Case cases[] = {
        {9 * 3600 + 5 * 60 + 6, "09:05:07"},
        {24 * 3600 - 1, "00:00:00"},   // midnight
        {14 * 3600 + 29 * 60 + 59, "14:30:00"}, // no 12-hour clock, whatever the locale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        m_host.SetWallTime(c.start);
        m_dialog.emplace(&ShowAboutBox);
        m_host.Wait(999);
        Step([this] { EXPECT_EQ(Text(IDC_CLOCK), ""); });
        m_host.Wait(1);
        Step([this, &c] { EXPECT_EQ(Text(IDC_CLOCK), c.shown); });
        Run();
    }
}

TEST_F(ConverterTest, EndsByExitWithIdokAndByCloseWithIdcancelWithoutAMessage)
{
    struct Case {
        const char* name;
        std::function<void(ConverterTest&)> end;
        INT_PTR result;
    };
    const Case cases[] = {
        {"Exit button", [](ConverterTest& t) { t.m_host.Click(t.Item(IDC_EXIT)); }, IDOK},
        {"Alt+X", [](ConverterTest& t) { t.m_host.PressAlt('x'); }, IDOK},
        {"close box", [](ConverterTest& t) { InputCloseRequest(t.Dlg().m_hWnd); }, IDCANCEL},
        {"Alt+F4", [](ConverterTest& t) {
             t.m_host.KeyDown(VK_MENU);
             t.m_host.Press(VK_F4);
             t.m_host.KeyUp(VK_MENU);
         }, IDCANCEL},
        // A desktop that takes Alt+F4 for itself gives the window Alt
        // pressed and released, then asks it to close.
        {"Alt+F4 taken by the desktop", [](ConverterTest& t) {
             t.m_host.KeyDown(VK_MENU);
             t.m_host.KeyUp(VK_MENU);
             InputCloseRequest(t.Dlg().m_hWnd);
         }, IDCANCEL},
    };
    for (const Case& c : cases) {
        for (const char* value : {"", "-", "abc"}) {
            SCOPED_TRACE(std::string(c.name) + " with \"" + value + "\"");
            m_dialog.emplace(&ShowAboutBox);
            // A value box left empty or invalid, its message seen.
            PasteValue(value);
            ExpectMessage("Please enter a number.");
            Step([this, &c] { c.end(*this); });
            m_messages = 0;
            EXPECT_EQ(Run(), c.result);
            EXPECT_TRUE(m_closedByScript);
            EXPECT_EQ(m_messages, 1);
            EXPECT_EQ(Dlg().m_hWnd, nullptr);
        }
    }
}

TEST_F(ConverterTest, FileExitAndTheMenuOfTheWindowAlsoEnd)
{
    Step([this] { m_host.PressAlt('f'); });
    Step([this] { m_host.Type("x"); });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(m_closedByScript);
    // The 1 is what OnExit stores before it closes, so the menu command went through the same
    // handler as the Exit button.
    EXPECT_EQ(Dlg().m_fValue, 1.0f);
}

} // namespace
