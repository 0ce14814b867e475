#pragma once

// The display's density, process-wide, and the sizes of the classic look at
// it. The look is designed at 96 DPI; every size here is exact there, so a
// display of that density shows the classic pixels unchanged.
namespace DisplayScale {

inline constexpr int kBaseDpi = 96;

// Set by the host before any window is made.
void SetDpi(int dpi);
int Dpi();

// A length of `pixelsAt96` at the display's DPI, rounded to the nearest pixel.
int Px(int pixelsAt96);

// How many pixels a one-pixel line of the look is: whole pixels only, so that
// bevels and pictures stay sharp (one up to 191 DPI, two at 192 ...).
int Factor();
inline int Lines(int count) { return count * Factor(); }

} // namespace DisplayScale
