/*
 * Passes measuring on to the cached dialog font, ampersand prefixes switched off.
 */
#include "platform/win/text_metrics.h"

#include "platform/paint/font_cache.h"

int MeasureTextWidth(std::string_view text) { return FontCache::DialogFont().TextWidth(text, TextFlags::NoPrefix); }
