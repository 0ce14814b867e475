// Golden screenshots of the converter's main window and its About box (see
// tests/golden/golden.h for how to regenerate them).

#include "platform/win/paint.h"
#include "tests/golden/golden.h"
#include "tests/window/converter_fixture.h"

namespace {

class ConverterScreenshotTest : public ConverterTest {
protected:
    void SetUp() override
    {
        ConverterTest::SetUp();
        if (!GoldenFontAvailable())
            GTEST_SKIP() << "goldens are drawn with Liberation Sans";
    }
    static void Expect(HWND window, const std::string& name)
    {
        UpdateAllWindows();
        const Framebuffer* surface = WindowSurface(window);
        ASSERT_TRUE(surface) << name;
        ExpectMatchesGolden(*surface, QUANTARO_WINDOW_GOLDEN_DIR, name);
    }
};

TEST_F(ConverterScreenshotTest, MainWindowAtStart)
{
    Step([this] { Expect(Dlg().m_hWnd, "main_window"); });
    Run();
}

TEST_F(ConverterScreenshotTest, AConversion)
{
    Step([this] { m_host.Click(Item(IDC_DISTANCE)); });
    ChooseUnitByMouse(IDC_FROM_UNIT, 4);
    ChooseUnitByMouse(IDC_TO_UNIT, 0);
    PasteValue("12.5");
    Step([this] { m_host.Click(Item(IDC_CALCULATE)); });
    m_host.Wait(1500);
    Step([this] { Expect(Dlg().m_hWnd, "conversion"); });
    Run();
}

// The system menu by Alt+Space: the standard items, Close with its shortcut
// in a column of its own, and the About item.
TEST_F(ConverterScreenshotTest, SystemMenu)
{
    Step([this] { m_host.PressAlt(' '); });
    Step([this] {
        Expect(GetCapture(), "system_menu");
        m_host.Press(VK_ESCAPE);
    });
    Run();
}

TEST_F(ConverterScreenshotTest, AboutBox)
{
    Step([this] { m_host.PressAlt('h'); });
    Step([this] { m_host.Type("a"); });
    Step([this] {
        Expect(GetActiveWindow(), "about_box");
        m_host.Press(VK_RETURN);
    });
    Run();
}

} // namespace
