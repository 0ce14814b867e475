#pragma once

#include "platform/paint/font.h"

#include <optional>
#include <string>

// The process-wide set of open fonts. Each distinct request opens its font
// once, the first time, and the font stays open until the process ends, so
// a Font reference from here never dangles.
class FontCache {
public:
    static const Font& Get(const FontRequest& request);

    // "MS Sans Serif" 8 pt, the font of every dialog template, at the
    // display's DPI or at the one given.
    static const Font& DialogFont();
    static const Font& DialogFont(int dpi);
    // Its bold variant, for window captions.
    static const Font& CaptionFont();
    static const Font& CaptionFont(int dpi);

    // Opens the fonts that every window needs, at the display's DPI; the
    // reason when they cannot be opened (no font installed, or none that
    // FreeType can read), nothing when they can. fontconfig is let go
    // afterwards.
    static std::optional<std::string> OpenDialogFonts();
};
