#pragma once

// Which density the windows are laid out for. The user's own setting wins
// when it is a density at all; then what the display reports; then the
// classic 96. The windows are then laid out at it as long as they fit the
// work area there.

#include <optional>
#include <string>
#include <string_view>

struct DpiChoice {
    int dpi = 96;
    // Why the user's setting or the display's report was not taken, as one
    // line to tell the user.
    std::optional<std::string> refusal;
};

// The densities that make sense at all.
inline constexpr int kLowestDpi = 48;
inline constexpr int kHighestDpi = 960;

// `setting` is the text of the user's variable (QUANTARO_DPI), if set;
// `reported` is what the display says, if it says anything, and
// `reportedBy` what says it, for the line the user reads ("Xft.dpi").
DpiChoice ChooseDisplayDpi(std::optional<std::string_view> setting, std::optional<int> reported,
                           std::string_view reportedBy);

// Where the windows that the user works in are larger than the host's work
// area at the density in use, lays every window out again at the highest
// lower density at which they fit (not below 96) and tells the user so in
// one line (Host::Notice). The density changing does this by itself; a
// window being made (a dialog from its template) asks for it before it is
// placed.
void FitDensityToWorkArea();
