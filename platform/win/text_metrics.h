#pragma once

// How wide a text is in the dialog font, for controls that must know (the
// edit box refuses text that would not fit). RegisterStandardClasses
// installs the measure of the font that painting draws with; until then
// every character counts as the average width.

#include <string_view>

using TextWidthMeasure = int (*)(std::string_view text);
void SetTextWidthMeasure(TextWidthMeasure measure);

// Width in pixels of a single line of single-byte text, with "&" shown as
// it is.
int MeasureTextWidth(std::string_view text);
