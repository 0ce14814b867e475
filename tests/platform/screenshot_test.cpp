// Screenshots of whole windows in chosen states, compared with the golden
// images in golden/ (see tests/golden/golden.h for how to regenerate them).

#include "platform/dialog/message_box.h"
#include "platform/win/menu.h"
#include "platform/win/menu_loop.h"
#include "platform/win/paint.h"
#include "platform/win/resources.h"
#include "tests/golden/golden.h"
#include "tests/platform/test_dialog.h"

namespace {

class ScreenshotTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Skipping in SetUp keeps GoogleTest from running the test body, so no image is compared
        // where the font differs; TearDown still runs.
        if (!GoldenFontAvailable())
            GTEST_SKIP() << "goldens are drawn with Liberation Sans";
    }
    static void Expect(HWND window, const std::string& name)
    {
        UpdateAllWindows();
        const Framebuffer* surface = WindowSurface(window);
        // A failed ASSERT returns from this function only: the null surface is not dereferenced,
        // but the calling test goes on.
        ASSERT_TRUE(surface) << name;
        ExpectMatchesGolden(*surface, QUANTARO_PLATFORM_GOLDEN_DIR, name);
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
    // Queued before the call below because MessageBox does not return until the box is closed: the
    // step runs while it is open, and its Return key closes it.
    m_host.Then([&] {
        Expect(GetActiveWindow(), "message_box");
        m_host.Press(VK_RETURN);
    });
    MessageBox(m_dialog, "Please enter a number between 1e-012 and 1e+012.", "quantaro", MB_ICONEXCLAMATION);
    EXPECT_FALSE(m_host.RanOutOfScript());
}

} // namespace
