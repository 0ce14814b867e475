// The density windows are laid out for, and the bounds of a window's size.

#include "platform/win/display_dpi.h"
#include "tests/platform/test_dialog.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

TEST(DisplayDpi, TheUsersSettingWinsWhenItIsADensityAndNothingIsRefusedWithoutAWord)
{
    struct Case {
        const char* setting; // nullptr: not set
        std::optional<int> reported;
        int dpi;
        const char* refusal; // a part of the line the user reads, or nullptr
    };
    const Case cases[] = {
        {nullptr, std::nullopt, 96, nullptr},
        {nullptr, 120, 120, nullptr},
        {nullptr, 192, 192, nullptr}, // whatever the screen: the windows are fitted to it later
        {nullptr, 960, 960, nullptr},
        {nullptr, 3000, 96, "Xft.dpi 3000 is not a density between 48 and 960 dots per inch; using 96"},
        {nullptr, 20, 96, "Xft.dpi 20 is not a density"},
        {"144", 96, 144, nullptr},
        {"960", 96, 960, nullptr},
        {"192", 3000, 192, nullptr}, // the user's setting stands in for the display's
        {"abc", std::nullopt, 96, "QUANTARO_DPI=abc is not a density between 48 and 960"},
        {"96dpi", 120, 120, "not a density between 48 and 960 dots per inch; using 120"},
        {"20", std::nullopt, 96, "not a density"},
        {"99999999999", std::nullopt, 96, "not a density"},
        {"", 144, 144, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting ? c.setting : "(not set)") + ", " +
                     (c.reported ? std::to_string(*c.reported) : "nothing reported"));
        const DpiChoice choice =
            ChooseDisplayDpi(c.setting ? std::optional<std::string_view>(c.setting) : std::nullopt, c.reported, "Xft.dpi");
        EXPECT_EQ(choice.dpi, c.dpi);
        if (c.refusal) {
            ASSERT_TRUE(choice.refusal);
            EXPECT_NE(choice.refusal->find(c.refusal), std::string::npos) << *choice.refusal;
        } else {
            EXPECT_FALSE(choice.refusal) << *choice.refusal;
        }
    }
}

TEST_F(DialogTest, NoWindowGrowsBeyondWhatThePainterHolds)
{
    Open();
    // The requested right edge is -100000 + 100000 = 0, and it stays at 0 when the width is cut,
    // so the left edge moves in.
    MoveWindow(m_dialog, -100000, 0, 100000, 1 << 30);
    RECT r;
    GetWindowRect(m_dialog, &r);
    EXPECT_EQ(r, (RECT{-kMaxWindowExtent, 0, 0, kMaxWindowExtent}));
    // Creation has to keep the same bound as a later move.
    const HWND big = CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 1 << 20, 1 << 20, nullptr, 0);
    GetWindowRect(big, &r);
    EXPECT_EQ(r.Width(), kMaxWindowExtent);
    EXPECT_EQ(r.Height(), kMaxWindowExtent);
}

} // namespace
