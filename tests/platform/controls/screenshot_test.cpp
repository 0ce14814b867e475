// Screenshots of whole windows in chosen states, compared with the golden
// images in golden/ (see tests/golden/golden.h for how to regenerate them).

#include "platform/controls/combo_box.h"
#include "platform/controls/combo_list.h"
#include "platform/controls/tooltip.h"
#include "platform/dialog/message_box.h"
#include "platform/win/menu.h"
#include "platform/win/menu_loop.h"
#include "platform/win/paint.h"
#include "platform/win/resources.h"
#include "tests/golden/golden.h"
#include "tests/platform/every_control_dialog.h"
#include "tests/platform/test_dialog.h"

namespace {

using namespace every_control;

class ScreenshotTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        if (!GoldenFontAvailable())
            GTEST_SKIP() << "goldens are drawn with Liberation Sans";
        SetResourceModule(&kResources);
    }
    void TearDown() override
    {
        DialogTest::TearDown();
        SetResourceModule(nullptr);
    }
    static void Expect(HWND window, const std::string& name)
    {
        UpdateAllWindows();
        const Framebuffer* surface = WindowSurface(window);
        ASSERT_TRUE(surface) << name;
        ExpectMatchesGolden(*surface, QUANTARO_PLATFORM_GOLDEN_DIR, name);
    }
    void OpenEveryControl()
    {
        m_dialog = CreateDialogIndirectParam(Template(), nullptr, DialogProc, 0);
        ASSERT_TRUE(m_dialog);
        FillIn(m_dialog);
        Pump();
    }
};

TEST_F(ScreenshotTest, DialogWithButtonsRadiosLabelsAndAGroupBox)
{
    Open();
    m_host.PressAlt('b');
    Pump();
    Expect(m_dialog, "test_dialog");
}

TEST_F(ScreenshotTest, MessageBox)
{
    Open();
    m_host.Then([&] {
        Expect(GetActiveWindow(), "message_box");
        m_host.Press(VK_RETURN);
    });
    MessageBox(m_dialog, "Please enter a number between 1e-012 and 1e+012.", "quantaro", MB_ICONEXCLAMATION);
    EXPECT_FALSE(m_host.RanOutOfScript());
}

// The value box has the focus, part of its text selected and the caret
// showing; the result box is read-only; both lists show their choice.
TEST_F(ScreenshotTest, DialogWithEveryControl)
{
    OpenEveryControl();
    Expect(m_dialog, "every_control");
}

// Held down on the field, the list is open with its arrow pressed, and the
// row under the pointer is highlighted.
TEST_F(ScreenshotTest, DroppedDownList)
{
    OpenEveryControl();
    const HWND from = Item(IDC_FROM);
    m_host.MouseDown(from);
    Pump();
    const ComboBoxState& combo = *WindowExtraOf<ComboBoxState>(from);
    ASSERT_TRUE(combo.dropped);
    m_host.MoveTo(combo.list, POINT{20, 5 * combo.fontHeight + 6});
    Pump();
    ASSERT_EQ(SendMessage(combo.list, LB_GETCURSEL), 5);
    Expect(combo.list, "dropped_list");
    Expect(m_dialog, "dropped_list_dialog");
}

// Opened by the keyboard and moved down past the separator: the greyed item
// and the highlighted one, and the bar item highlighted in the window.
TEST_F(ScreenshotTest, OpenMenu)
{
    OpenEveryControl();
    m_host.Then([&] { m_host.Press(VK_DOWN); });
    m_host.Then([&] {
        const HWND popup = GetCapture();
        ASSERT_EQ(GetClassName(popup), kPopupMenuClassName);
        Expect(popup, "menu_popup");
        Expect(m_dialog, "menu_bar");
        m_host.Press(VK_ESCAPE);
        m_host.Press(VK_ESCAPE);
    });
    m_host.PressAlt('f');
    Pump();
    EXPECT_FALSE(m_host.RanOutOfScript());
}

TEST_F(ScreenshotTest, ToolTip)
{
    OpenEveryControl();
    const HWND tip = CreateWindowEx(0, kToolTipClassName, "", WS_POPUP, 0, 0, 0, 0, m_dialog, 0);
    ASSERT_TRUE(tip);
    const HWND calculate = Item(IDC_CALCULATE);
    TOOLINFO tool;
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = m_dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(calculate);
    tool.lpszText = "Perform the conversion";
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));

    // The pointer rests on the button, as the dialog relays it.
    m_host.MoveTo(calculate);
    Pump();
    MSG move{calculate, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10)};
    SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
    m_host.AdvanceTime(kTipInitialDelay + 10, m_dialog);
    ASSERT_TRUE(IsWindowVisible(tip));
    Expect(tip, "tooltip");
}

} // namespace
