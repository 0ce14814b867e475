#include "platform/win/text_metrics.h"

namespace {

constexpr int kAverageCharWidth = 6;

int AverageWidth(std::string_view text) { return static_cast<int>(text.size()) * kAverageCharWidth; }

TextWidthMeasure g_measure = AverageWidth;

} // namespace

void SetTextWidthMeasure(TextWidthMeasure measure) { g_measure = measure ? measure : AverageWidth; }

int MeasureTextWidth(std::string_view text) { return g_measure(text); }
