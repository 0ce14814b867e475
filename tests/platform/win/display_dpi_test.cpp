// The density windows are laid out for, and the bounds of a window's size.

#include "platform/win/display_dpi.h"
#include "tests/platform/test_dialog.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

// A setting that is refused leaves the choice to the reported density, or to 96 if there is none:
// 192 on a 1024x768 screen with 120 reported gives 120.
TEST(DisplayDpi, TheUsersSettingWinsWhenItMakesSenseOnTheScreen)
{
    struct Case {
        const char* setting; // nullptr: not set
        std::optional<int> reported;
        int width, height;
        int dpi;
        const char* refusal; // a part of the line the user reads, or nullptr
    };
    // The two upper limits agree with a fifth of the screen's height, rounded down: 768 / 5 gives
    // 153 and 4320 / 5 gives 864. The setting of eleven digits does not fit a 32-bit int and must
    // be refused, not wrapped around.
    const Case cases[] = {
        {nullptr, std::nullopt, 1024, 768, 96, nullptr},
        {nullptr, 120, 1920, 1080, 120, nullptr},
        {nullptr, 3000, 1920, 1080, 96, nullptr}, // a display reporting nonsense
        {"144", 96, 1024, 768, 144, nullptr},
        {"192", 96, 1920, 1080, 192, nullptr},
        {"960", 96, 1024, 768, 96, "more than this 1024x768 screen can show (at most 153)"},
        {"192", 120, 1024, 768, 120, "at most 153"},
        {"864", std::nullopt, 7680, 4320, 864, nullptr},
        {"960", std::nullopt, 7680, 4320, 96, "at most 864"},
        {"abc", std::nullopt, 1024, 768, 96, "not a density between 48 and 960"},
        {"96dpi", std::nullopt, 1024, 768, 96, "not a density"},
        {"20", std::nullopt, 1024, 768, 96, "not a density"},
        {"99999999999", std::nullopt, 1024, 768, 96, "not a density"},
        {"", 144, 1920, 1080, 144, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(not set)");
        const DpiChoice choice = ChooseDisplayDpi(
            c.setting ? std::optional<std::string_view>(c.setting) : std::nullopt, c.reported, c.width, c.height);
        EXPECT_EQ(choice.dpi, c.dpi);
        if (c.refusal) {
            // Stops the test before the next line reads an empty optional.
            ASSERT_TRUE(choice.refusal);
            EXPECT_NE(choice.refusal->find(c.refusal), std::string::npos) << *choice.refusal;
        } else {
            // The streamed text is evaluated only when the expectation fails, and then there is a
            // refusal to read.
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
