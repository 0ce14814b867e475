#pragma once

#include "platform/paint/geometry.h"
#include "platform/paint/text_flags.h"

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FontFileStream;
struct FT_FaceRec_;
struct FT_LibraryRec_;

// What a window asks for: a family, a size in points and the display's DPI.
struct FontRequest {
    std::string family = "MS Sans Serif";
    int points = 8;
    int dpi = 96;
    bool bold = false;

    auto operator<=>(const FontRequest&) const = default;
};

// One rendered character: a grey-scale coverage bitmap placed relative to the
// pen position on the baseline.
struct Glyph {
    int left = 0; // pen position to the bitmap's left column
    int top = 0;  // baseline up to the bitmap's top row
    int width = 0;
    int height = 0;
    int advance = 0;
    std::size_t offset = 0; // first coverage byte in the font's store
};

// A face at one pixel size, with the glyphs of all 256 Windows-1252 bytes
// rendered on first use and then kept. Texts are measured in whole pixels and
// every glyph starts on a whole pixel, so measuring and drawing always agree.
// Get fonts from FontCache; a Font is never copied.
class Font {
public:
    Font(FT_LibraryRec_* library, const FontRequest& request);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const FontRequest& Request() const { return m_request; }
    // The family of the face that was found, which may be a fallback.
    const std::string& FamilyName() const { return m_familyName; }
    const std::string& FilePath() const { return m_filePath; }

    int PixelSize() const { return m_pixelSize; }
    int Ascent() const { return m_ascent; }
    int Descent() const { return m_descent; }
    int LineHeight() const { return m_ascent + m_descent; }
    // How many rows below the baseline the mnemonic underline is drawn.
    int UnderlineOffset() const { return m_underlineOffset; }

    int CharWidth(char c) const { return GlyphOf(c).advance; }
    int TextWidth(std::string_view text, TextFlags flags = TextFlags::None) const;

    // The dialog base units: horizontally the average width of the letters
    // A-Z and a-z, rounded; vertically the line height. One dialog unit is a
    // quarter of the first and an eighth of the second.
    Size DialogBaseUnits() const { return m_baseUnits; }

    // Splits a text into lines no wider than `width`: lines break at spaces
    // (the spaces at a break are dropped) and always at "\n" ("\r\n" counts
    // as one break). A word wider than `width` stands alone on its line and
    // is left to the clip. The lines are views into `text`.
    std::vector<std::string_view> WrapText(std::string_view text, int width,
                                           TextFlags flags = TextFlags::None) const;

    // The x of the caret before text[caret] (the text's width at its end).
    int CaretX(std::string_view text, std::size_t caret) const;
    // The caret position nearest to x: a click on the left half of a
    // character puts the caret before it, on the right half after it.
    std::size_t CaretIndexAt(std::string_view text, int x) const;

    const Glyph& GlyphOf(char c) const;
    const std::uint8_t* CoverageOf(const Glyph& glyph) const
    {
        return m_coverage.data() + glyph.offset;
    }

private:
    void LoadGlyph(unsigned char byte) const;

    FontRequest m_request;
    std::string m_familyName;
    std::string m_filePath;
    std::unique_ptr<FontFileStream> m_file; // read by the face, which goes first
    FT_FaceRec_* m_face = nullptr;
    bool m_synthesizeBold = false;
    int m_pixelSize = 0;
    int m_ascent = 0;
    int m_descent = 0;
    int m_underlineOffset = 1;
    Size m_baseUnits;

    // The cache fills lazily behind a const interface: a font looks the same
    // to its users whether a glyph was rendered before or not.
    mutable std::array<Glyph, 256> m_glyphs{};
    mutable std::array<bool, 256> m_loaded{};
    mutable std::vector<std::uint8_t> m_coverage;
};
