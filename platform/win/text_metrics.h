#pragma once

// How wide a text is in the dialog font, for controls that must know (the
// edit box refuses text that would not fit): measured with the font that
// painting draws with, so that what a control decides about its text
// agrees with what it shows.

#include <string_view>

// Width in pixels of a single line of single-byte text, with "&" shown as
// it is.
int MeasureTextWidth(std::string_view text);
