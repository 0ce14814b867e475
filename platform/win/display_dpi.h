#pragma once

// Which density the windows are laid out for. The user's own setting wins
// when it makes sense on this screen; then what the display reports; then
// the classic 96.

#include <optional>
#include <string>
#include <string_view>

struct DpiChoice {
    int dpi = 96;
    // Why the user's setting was not taken, as one line to tell them.
    std::optional<std::string> refusal;
};

// The densities that make sense at all.
inline constexpr int kLowestDpi = 48;
inline constexpr int kHighestDpi = 960;

// The densest setting at which a screen of `width` by `height` pixels still
// shows what a classic 640 by 480 screen showed: windows made for that stay
// on the screen.
int HighestDpiFor(int screenWidth, int screenHeight);

// `setting` is the text of the user's variable (QUANTARO_DPI), if set;
// `reported` is what the display says, if it says anything.
DpiChoice ChooseDisplayDpi(std::optional<std::string_view> setting, std::optional<int> reported, int screenWidth,
                           int screenHeight);
