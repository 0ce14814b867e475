// Windows on a display of twice the classic density: the same dialogs at
// twice the size, drawn sharp, and input that lands where things are drawn.

#include "platform/controls/combo_box.h"
#include "platform/controls/combo_list.h"
#include "platform/controls/edit.h"
#include "platform/dialog/message_box.h"
#include "platform/paint/classic_metrics.h"
#include "platform/paint/font_cache.h"
#include "platform/win/metrics.h"
#include "platform/win/nonclient.h"
#include "platform/win/input.h"
#include "platform/win/paint.h"
#include "platform/win/resources.h"
#include "tests/golden/golden.h"
#include "tests/platform/every_control_dialog.h"
#include "tests/platform/test_dialog.h"

namespace {

using namespace every_control;

constexpr int kDoubleDpi = 192;

// The template font at 192 DPI is a little narrower than twice the font at
// 96 (its hinted letters round differently), so the dialog units that follow
// it come to between 1.8 and 2 times the classic pixels.
void ExpectAboutTwice(RECT dense, RECT classic, const std::string& what)
{
    const auto near = [](int d, int c) { return d <= 2 * c && 10 * d >= 18 * c - 10; };
    EXPECT_TRUE(near(dense.left, classic.left) && near(dense.top, classic.top) &&
                near(dense.right, classic.right) && near(dense.bottom, classic.bottom))
        << what << ": " << dense.left << "," << dense.top << "," << dense.right << "," << dense.bottom
        << " against " << classic.left << "," << classic.top << "," << classic.right << "," << classic.bottom;
}

RECT ClientRectIn(HWND child, HWND dialog)
{
    RECT r;
    GetWindowRect(child, &r);
    POINT topLeft{r.left, r.top};
    ScreenToClient(dialog, &topLeft);
    return {topLeft.x, topLeft.y, topLeft.x + r.Width(), topLeft.y + r.Height()};
}

class DpiTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        if (!GoldenFontAvailable())
            GTEST_SKIP() << "the sizes and goldens are those of Liberation Sans";
        SetResourceModule(&kResources);
    }
    void TearDown() override
    {
        DialogTest::TearDown();
        SetResourceModule(nullptr);
    }
    HWND OpenEveryControl()
    {
        m_dialog = CreateDialogIndirectParam(Template(), nullptr, DialogProc, 0);
        if (m_dialog) {
            FillIn(m_dialog);
            Pump();
        }
        return m_dialog;
    }
    // Every child's rectangle in the dialog's client area, and the window's size.
    std::vector<RECT> Layout() const
    {
        std::vector<RECT> rects;
        RECT window;
        GetWindowRect(m_dialog, &window);
        rects.push_back({0, 0, window.Width(), window.Height()});
        for (HWND c = GetWindow(m_dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            rects.push_back(ClientRectIn(c, m_dialog));
        return rects;
    }
    static void Expect(HWND window, const std::string& name)
    {
        UpdateAllWindows();
        const Framebuffer* surface = WindowSurface(window);
        ASSERT_TRUE(surface) << name;
        ExpectMatchesGolden(*surface, QUANTARO_PLATFORM_GOLDEN_DIR, name);
    }
};

// Dialog units, and with them every control's rectangle, follow the
// template font at the display's DPI; the frame and caption are exactly twice.
TEST_F(DpiTest, TheWholeDialogIsTwiceTheClassicSize)
{
    ASSERT_TRUE(OpenEveryControl());
    const std::vector<RECT> classic = Layout();
    RECT units{10, 20, 30, 40};
    ASSERT_TRUE(MapDialogRect(m_dialog, &units));
    DestroyWindow(m_dialog);

    m_host.SetDisplayDpi(kDoubleDpi);
    ASSERT_TRUE(OpenEveryControl());
    RECT doubled{10, 20, 30, 40};
    ASSERT_TRUE(MapDialogRect(m_dialog, &doubled));
    const Size base = FontCache::DialogFont().DialogBaseUnits();
    const auto across = [&](int du) { return (du * base.width + 2) / 4; };
    const auto down = [&](int du) { return (du * base.height + 4) / 8; };
    EXPECT_EQ(doubled, (RECT{across(10), down(20), across(30), down(40)}));
    ExpectAboutTwice(doubled, units, "dialog units");
    const std::vector<RECT> dense = Layout();
    ASSERT_EQ(dense.size(), classic.size());
    for (std::size_t i = 0; i < dense.size(); ++i)
        ExpectAboutTwice(dense[i], classic[i], "window " + std::to_string(i));
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 36);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 64);
}

// The density is part of the model's one context: a reset gives back the
// classic one, and a dialog made after it is laid out as at the start of a
// process, whatever density the windows before it had.
TEST_F(DpiTest, AResetGivesBackTheClassicDensity)
{
    ASSERT_TRUE(OpenEveryControl());
    const std::vector<RECT> classic = Layout();
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    ResetWindowing();
    m_host.SetDisplayDpi(kDoubleDpi);
    ASSERT_TRUE(OpenEveryControl());
    ResetWindowing();
    EXPECT_EQ(GetDisplayDpi(), 96);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), caption);
    ASSERT_TRUE(OpenEveryControl());
    EXPECT_EQ(Layout(), classic);
}

TEST_F(DpiTest, AClickAtTheCentreOfEachControlHitsIt)
{
    m_host.SetDisplayDpi(kDoubleDpi);
    Open();
    for (const TestControl id : {IDC_BETA, IDC_GAMMA, IDC_ALPHA}) {
        m_host.Click(Item(id));
        Pump();
        EXPECT_TRUE(Checked(id)) << id;
    }
    ReceivedCommands().clear();
    for (const int id : {static_cast<int>(IDC_PUSH), static_cast<int>(IDC_OTHER), static_cast<int>(IDC_TARGET), static_cast<int>(IDOK)}) {
        m_host.Click(Item(id));
        Pump();
        EXPECT_EQ(GetFocus(), Item(id)) << id;
        ASSERT_FALSE(ReceivedCommands().empty()) << id;
        EXPECT_EQ(ReceivedCommands().back().id, id);
    }
}

TEST_F(DpiTest, TheCloseButtonIsHitWhereItIsDrawn)
{
    Open();
    const RECT classic = LayoutNonClient(m_dialog).closeButton;
    DestroyWindow(m_dialog);

    m_host.SetDisplayDpi(kDoubleDpi);
    Open();
    const RECT close = LayoutNonClient(m_dialog).closeButton;
    EXPECT_EQ(close.Width(), 2 * classic.Width());
    EXPECT_EQ(close.Height(), 2 * classic.Height());
    EXPECT_EQ(NonClientHitTest(m_dialog, {(close.left + close.right) / 2, (close.top + close.bottom) / 2}),
              HTCLOSE);
    EXPECT_EQ(NonClientHitTest(m_dialog, {close.left - 3, close.top + 1}), HTCAPTION);
}

// A click just right of the middle of a drawn letter puts the caret after it.
TEST_F(DpiTest, AClickInTheValueBoxPutsTheCaretAtTheDrawnLetter)
{
    m_host.SetDisplayDpi(kDoubleDpi);
    ASSERT_TRUE(OpenEveryControl());
    const HWND value = Item(IDC_VALUE);
    SetWindowText(value, "123456789");
    const Font& font = FontCache::DialogFont();
    ASSERT_GT(font.LineHeight(), FontCache::DialogFont(96).LineHeight() * 3 / 2);
    const int textLeft = EditTextRect(value).left;
    for (const std::size_t letter : {std::size_t{0}, std::size_t{4}, std::size_t{8}}) {
        const int middle = (font.CaretX("123456789", letter) + font.CaretX("123456789", letter + 1)) / 2;
        m_host.Click(value, POINT{textLeft + middle + 1, 10});
        Pump();
        DWORD start = 0, end = 0;
        SendMessage(value, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, letter + 1);
        EXPECT_EQ(end, letter + 1);
    }
}

TEST_F(DpiTest, EveryControlAtTwiceTheDensity)
{
    m_host.SetDisplayDpi(kDoubleDpi);
    ASSERT_TRUE(OpenEveryControl());
    Expect(m_dialog, "every_control_192dpi");
}

TEST_F(DpiTest, MessageBoxAtTwiceTheDensity)
{
    m_host.SetDisplayDpi(kDoubleDpi);
    Open();
    m_host.Then([&] {
        Expect(GetActiveWindow(), "message_box_192dpi");
        m_host.Press(VK_RETURN);
    });
    MessageBox(m_dialog, "Please enter a number between 1e-012 and 1e+012.", "quantaro", MB_ICONEXCLAMATION);
    EXPECT_FALSE(m_host.RanOutOfScript());
}

} // namespace

namespace {

// The desktop's density changes while the dialog is open: the dialog is
// laid out anew from its template, and is then pixel for pixel the dialog
// made at the new density, with its selections and focus. A list opened
// then measures its rows in the new font.
TEST_F(DpiTest, ADensityChangeLaysTheDialogOutAsItIsMadeAtTheNewDensity)
{
    const auto arrange = [this] {
        SendMessage(Item(IDC_FROM), CB_SETCURSEL, 3);
        SetFocus(Item(IDC_VALUE));
        SendMessage(Item(IDC_VALUE), EM_SETSEL, 2, 5);
        Pump();
    };
    const std::pair<int, int> changes[] = {{192, 144}, {96, 144}, {144, 96}, {120, 168}, {96, 192}};
    for (const auto& [from, to] : changes) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        m_host.SetDisplayDpi(to);
        ASSERT_TRUE(OpenEveryControl());
        arrange();
        const std::vector<RECT> madeThere = Layout();
        UpdateAllWindows();
        const Framebuffer fresh = *WindowSurface(m_dialog);
        DestroyWindow(m_dialog);

        m_host.SetDisplayDpi(from);
        ASSERT_TRUE(OpenEveryControl());
        arrange();
        UpdateAllWindows();
        InputDpiChanged(to);
        Pump();
        EXPECT_EQ(Layout(), madeThere);
        UpdateAllWindows();
        EXPECT_TRUE(*WindowSurface(m_dialog) == fresh);
        EXPECT_EQ(GetFocus(), Item(IDC_VALUE));
        DestroyWindow(m_dialog);
    }

    ASSERT_TRUE(OpenEveryControl());
    InputDpiChanged(kDoubleDpi);
    Pump();
    const int lineHeight = FontCache::DialogFont().DialogBaseUnits().height;
    const HWND from = Item(IDC_FROM);
    RECT field;
    GetWindowRect(from, &field);
    EXPECT_EQ(field.Height(), ClassicStyle::ComboBoxHeight(lineHeight));
    m_host.Click(from);
    Pump();
    const HWND list = WindowExtraOf<ComboBoxState>(from)->list;
    ASSERT_TRUE(list && IsWindowVisible(list));
    const int top = static_cast<int>(SendMessage(list, LB_GETTOPINDEX));
    m_host.Click(list, POINT{20, ClassicMetrics::ListFrame() + 2 * lineHeight + lineHeight / 2});
    Pump();
    EXPECT_EQ(SendMessage(from, CB_GETCURSEL), top + 2);
}

} // namespace
