#include "platform/paint/font_cache.h"
#include "platform/paint/font_locator.h"
#include "platform/text/windows1252.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Lines = std::vector<std::string_view>;

TEST(FontLocator, ResolvesTheDialogFaceThroughTheFallbacks)
{
    const auto dialog = LocateFont("MS Sans Serif", false);
    ASSERT_TRUE(dialog);
    std::cout << "\"MS Sans Serif\" resolved to " << dialog->family << " (" << dialog->path
              << ")\n";
    ::testing::Test::RecordProperty("DialogFace", dialog->family);

    // A family that no system has falls to the first fallback installed,
    // not to whatever fontconfig likes best.
    const auto first = LocateFont(kFallbackFamilies[0], false);
    ASSERT_TRUE(first);
    const auto unknown = LocateFont("Quantaro Nonexistent Sans", false);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->path, first->path);
    if (dialog->family != "MS Sans Serif") {
        EXPECT_EQ(dialog->path, first->path);
    }

    const auto bold = LocateFont("MS Sans Serif", true);
    ASSERT_TRUE(bold);
    EXPECT_TRUE(bold->bold);
    EXPECT_NE(bold->path, dialog->path);
}

#if !defined(_WIN32)
// fontconfig is the Linux systems' own: the lookups of Windows keep nothing.

// The font caches that fontconfig maps, files named *.cache-<version>.
int MappedFontCaches()
{
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);)
        count += line.find("fontconfig") != std::string::npos && line.find(".cache-") != std::string::npos;
    return count;
}

TEST(FontLocator, TheFontCachesAreLetGoOnceTheDialogFontsAreOpen)
{
    {
        const FontLookupSession lookups;
        LocateFont("Quantaro Nonexistent Serif", true);
        EXPECT_GT(MappedFontCaches(), 0);
    }
    EXPECT_EQ(MappedFontCaches(), 0);
    EXPECT_FALSE(FontCache::OpenDialogFonts());
    EXPECT_EQ(MappedFontCaches(), 0);
    // What was found is kept: the next lookup of it needs no fontconfig.
    EXPECT_EQ(LocateFont("MS Sans Serif", false)->path, FontCache::DialogFont().FilePath());
    EXPECT_EQ(MappedFontCaches(), 0);
}
#endif

TEST(Font, FontsAreOpenedOnceAndGlyphsKept)
{
    const Font& font = FontCache::DialogFont();
    // Compares addresses, not contents: the same family, size and DPI must give the very same
    // object, and asking twice for a glyph must give the same stored glyph.
    EXPECT_EQ(&FontCache::Get({.family = "MS Sans Serif", .points = 8, .dpi = 96}), &font);
    EXPECT_NE(&FontCache::CaptionFont(), &font);
    EXPECT_EQ(&font.GlyphOf('Q'), &font.GlyphOf('Q'));
}

TEST(Font, DialogBaseUnitsFollowTheLetterWidthsAndLineHeight)
{
    const Font& font = FontCache::DialogFont();
    int letters = 0;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters += font.CharWidth(c) + font.CharWidth(static_cast<char>(c + ('a' - 'A')));
    // The width is the average of the 52 letters, and adding 26, half the divisor, rounds it to
    // the nearest pixel. A total of 300 gives 326 / 52 = 6, where 320 gives 346 / 52 = 6 and 340
    // gives 366 / 52 = 7.
    EXPECT_EQ(font.DialogBaseUnits(), (Size{(letters + 26) / 52, font.LineHeight()}));
    EXPECT_EQ(font.PixelSize(), 11); // 8 pt at 96 DPI
    if (font.FamilyName() == "Liberation Sans") {
        EXPECT_EQ(font.DialogBaseUnits(), (Size{6, 13}));
    }
}

TEST(Font, EverythingGrowsWithTheDpi)
{
    const Font& normal = FontCache::DialogFont(96);
    const Font& doubled = FontCache::DialogFont(192);
    // 8 points at 192 DPI are 8 * 192 / 72 = 21.3, so 21 pixels, while 96 DPI gives 10.7, rounded
    // up to 11. Twice the normal size would be 22, which is why the checks below allow a little
    // less than double.
    EXPECT_EQ(doubled.PixelSize(), 21);
    EXPECT_GE(doubled.LineHeight(), 2 * normal.LineHeight() - 2);
    EXPECT_GE(doubled.DialogBaseUnits().width, 2 * normal.DialogBaseUnits().width - 1);
    EXPECT_GT(doubled.TextWidth("Calculate"), normal.TextWidth("Calculate") * 3 / 2);
}

TEST(Font, CaretPositionsAndHitIndicesRoundTrip)
{
    const Font& font = FontCache::DialogFont();
    const std::string_view text = "W1.5e-012 il";
    // Goes one past the last character, since the caret can also stand after it.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const int x = font.CaretX(text, i);
        EXPECT_EQ(font.CaretIndexAt(text, x), i) << "caret " << i;
        if (i < text.size()) {
            // Either half of a character puts the caret on that side of it.
            const int width = font.CharWidth(text[i]);
            // These are the last pixel of the left half and the first of the right. For a width of
            // 7 they are offsets 3 and 4, and for 8 also 3 and 4.
            EXPECT_EQ(font.CaretIndexAt(text, x + (width - 1) / 2), i);
            EXPECT_EQ(font.CaretIndexAt(text, x + width / 2 + (width % 2)), i + 1);
        }
    }
    // Points beyond either end are held to the first or last caret position, and so is an index
    // past the text.
    EXPECT_EQ(font.CaretIndexAt(text, -20), 0u);
    EXPECT_EQ(font.CaretIndexAt(text, 10000), text.size());
    EXPECT_EQ(font.CaretX(text, 99), font.TextWidth(text, TextFlags::NoPrefix));
    // The edit box shows "&" as it is, so carets count it as a character.
    EXPECT_EQ(font.CaretX("a&b", 2), font.TextWidth("a&", TextFlags::NoPrefix));
}

TEST(Font, WrapsAtSpacesAndLineFeeds)
{
    const Font& font = FontCache::DialogFont();
    const auto width = [&font](std::string_view text) { return font.TextWidth(text); };
    struct Case {
        std::string_view text;
        int width;
        Lines lines;
    };
    // Widths are measured from the words themselves, so the breaks hold for any font; one pixel
    // less than "one two" forces the extra break. A word wider than the line stays whole, "\r\n"
    // counts as one break, and empty text still gives one empty line.
    const Case cases[] = {
        {"one two three", width("one two"), {"one two", "three"}},
        {"one two three", width("one two") - 1, {"one", "two", "three"}},
        {"one two three", width("one two three"), {"one two three"}},
        {"one   two", width("one"), {"one", "two"}}, // spaces at a break go
        {"tiny enormousword end", width("tiny"), {"tiny", "enormousword", "end"}},
        {"Contact -\nA. Name", 1000, {"Contact -", "A. Name"}},
        {"first\r\nsecond", 1000, {"first", "second"}},
        {"a\n\nb", 1000, {"a", "", "b"}},
        {"", 1000, {""}},
        {"&Original Unit:", width("Original Unit:"), {"&Original Unit:"}}, // "&" takes no room
    };
    for (const Case& c : cases)
        EXPECT_EQ(font.WrapText(c.text, c.width), c.lines) << "\"" << c.text << "\" in " << c.width;
}

TEST(Windows1252, MapsBytesToCodePoints)
{
    // Bytes 0x80 to 0x9F are where this code page departs from Latin-1. The unassigned 0x81 keeps
    // its own value, as do ASCII and the bytes from 0xA0 up.
    const std::pair<unsigned char, char32_t> cases[] = {
        {'A', U'A'},       {0x80, U'\u20AC'}, {0x85, U'\u2026'}, {0x92, U'\u2019'},
        {0x9F, U'\u0178'}, {0x81, 0x81},      {0xA0, 0xA0},      {0xE9, U'\u00E9'},
    };
    for (const auto& [byte, codePoint] : cases)
        EXPECT_EQ(Windows1252ToUnicode(byte), codePoint) << static_cast<int>(byte);
}

} // namespace
