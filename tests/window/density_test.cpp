// The desktop's density changing while the converter runs: the main window
// and the About box are laid out anew from their templates, pixel for pixel
// as a start at the new density lays them out, and the user's work is kept.

#include "platform/win/metrics.h"
#include "platform/win/paint.h"
#include "tests/window/converter_fixture.h"

#include <string>

namespace {

class DensityTest : public ConverterTest {
protected:
    static Framebuffer Pixels(HWND window)
    {
        UpdateAllWindows();
        const Framebuffer* surface = WindowSurface(window);
        return surface ? *surface : Framebuffer();
    }
    // A conversion as a user makes it, the focus left on the first list.
    void Convert()
    {
        Step([this] { m_host.Click(Item(IDC_DISTANCE)); });
        ChooseUnitByMouse(IDC_FROM_UNIT, 4);
        ChooseUnitByMouse(IDC_TO_UNIT, 0);
        PasteValue("12.5");
        Step([this] { m_host.Click(Item(IDC_CALCULATE)); });
        Step([this] { m_host.PressAlt('o'); });
    }
    void OpenAbout()
    {
        Step([this] { m_host.PressAlt('h'); });
        Step([this] { m_host.Type("a"); });
    }
    void ExpectTheWorkKept()
    {
        EXPECT_EQ(GetFocus(), Item(IDC_FROM_UNIT));
        EXPECT_TRUE(Checked(IDC_DISTANCE));
        EXPECT_EQ(Text(IDC_FROM_UNIT), "Meters");
        EXPECT_EQ(Text(IDC_TO_UNIT), "Centimeters");
        EXPECT_EQ(Text(IDC_VALUE), "12.5");
        EXPECT_EQ(Text(IDC_RESULT), "1250");
    }
};

TEST_F(DensityTest, TheConverterAndItsAboutBoxAtANewDensityAreTheWindowsOfAStartThere)
{
    const std::pair<int, int> changes[] = {{192, 144}, {96, 144}, {144, 96}, {120, 168}};
    for (const auto& [from, to] : changes) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        // A start at the new density.
        Framebuffer main, mainUnderAbout, about;
        m_host.SetDisplayDpi(to);
        m_dialog.emplace(&ShowAboutBox);
        Convert();
        Step([&] {
            main = Pixels(Dlg().m_hWnd);
            ASSERT_EQ(main.Width() > 0, true);
        });
        OpenAbout();
        Step([&] {
            about = Pixels(GetActiveWindow());
            mainUnderAbout = Pixels(Dlg().m_hWnd);
            m_host.Press(VK_RETURN);
        });
        Run();

        // A start at the old one, changed while the main window is up, and
        // again while the About box is.
        m_host.SetDisplayDpi(from);
        m_dialog.emplace(&ShowAboutBox);
        Convert();
        Step([&] {
            InputDpiChanged(to);
            ExpectTheWorkKept();
            EXPECT_TRUE(Pixels(Dlg().m_hWnd) == main);
            InputDpiChanged(from);
        });
        OpenAbout();
        Step([&] {
            InputDpiChanged(to);
            EXPECT_TRUE(Pixels(GetActiveWindow()) == about);
            EXPECT_TRUE(Pixels(Dlg().m_hWnd) == mainUnderAbout);
            m_host.Press(VK_RETURN);
        });
        Step([&] {
            ExpectTheWorkKept();
            EXPECT_TRUE(Pixels(Dlg().m_hWnd) == main);
        });
        Run();
    }
}

// A density is kept whenever the main window fits the work area at it;
// where it does not, the window is laid out at a density at which it does,
// and the user is told so in one line. So at a start, and when the
// desktop's density changes.
TEST_F(DensityTest, ADensityIsKeptWhereverTheWindowFitsAndTheUserHearsWhenItDoesNot)
{
    struct Case {
        const char* name;
        RECT workArea;
        int startDpi, laterDpi;
        bool kept;
    };
    const Case cases[] = {
        {"192 dpi on a 1280x800 screen", {0, 0, 1280, 800}, 192, 0, true},
        {"192 dpi on a 1000x600 screen", {0, 0, 1000, 600}, 192, 0, false},
        {"96, then 192, on a 1000x600 screen", {0, 0, 1000, 600}, 96, 192, false},
        {"96, then 144, on a 1000x600 screen", {0, 0, 1000, 600}, 96, 144, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t toldBefore = m_host.Notices().size();
        m_host.SetWorkArea(c.workArea);
        m_host.SetDisplayDpi(c.startDpi);
        m_dialog.emplace(&ShowAboutBox);
        const int asked = c.laterDpi ? c.laterDpi : c.startDpi;
        Step([&] {
            if (c.laterDpi)
                InputDpiChanged(c.laterDpi);
            RECT window;
            GetWindowRect(Dlg().m_hWnd, &window);
            EXPECT_LE(window.Width(), c.workArea.right);
            EXPECT_LE(window.Height(), c.workArea.bottom);
            if (c.kept) {
                EXPECT_EQ(GetDisplayDpi(), asked);
                EXPECT_EQ(m_host.Notices().size(), toldBefore);
            } else {
                EXPECT_LT(GetDisplayDpi(), asked);
                EXPECT_GT(GetDisplayDpi(), 96);
                ASSERT_EQ(m_host.Notices().size(), toldBefore + 1);
                const std::string& told = m_host.Notices().back();
                EXPECT_EQ(told.find("at " + std::to_string(asked) + " dots per inch the window ("), 0u) << told;
                EXPECT_NE(told.find("work area (1000x600); using " + std::to_string(GetDisplayDpi())),
                          std::string::npos)
                    << told;
                // Just below the density asked for: a little denser would
                // not fit.
                EXPECT_GT(window.Width() * (GetDisplayDpi() + 8) / GetDisplayDpi(), c.workArea.right);
            }
            InputCloseRequest(Dlg().m_hWnd);
        });
        Run();
    }
}

} // namespace
