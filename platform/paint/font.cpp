#include "platform/paint/font.h"

#include "platform/paint/font_file_stream.h"
#include "platform/paint/font_locator.h"
#include "platform/text/windows1252.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Hinted outlines snap stems to whole pixels, which keeps small dialog text
// sharp; the anti-aliasing then only softens curves and diagonals.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;

int RoundedPixels(FT_Pos value26Dot6)
{
    return static_cast<int>((value26Dot6 + 32) >> 6);
}

constexpr FT_F26Dot6 kStandInWidthPercent = 92;

// Rounds up, so that a part-used pixel row still counts: 64 gives 1 and 65 gives 2.
int CeilPixels(FT_Pos value26Dot6)
{
    return static_cast<int>((value26Dot6 + 63) >> 6);
}

} // namespace

Font::Font(FT_LibraryRec_* library, const FontRequest& request)
    : m_request(request)
{
    const std::optional<FontFile> file = LocateFont(request.family, request.bold);
    if (!file)
        throw std::runtime_error("no font is installed for \"" + request.family + "\"");
    m_familyName = file->family;
    m_filePath = file->path;
    m_synthesizeBold = request.bold && !file->bold;

    m_file = FontFileStream::Open(file->path);
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = m_file ? m_file->Stream() : nullptr;
    if (!m_file || FT_Open_Face(library, &args, file->faceIndex, &m_face) != 0)
        throw std::runtime_error("cannot open the font file " + file->path);

    // Points to pixels as the platform does it: rounded, at 72 points an inch.
    m_pixelSize = std::max(1, (request.points * request.dpi + 36) / 72);
    // The classic dialog font is narrow, and dialog templates are laid out
    // for it: a label's box holds its text with little to spare. A stand-in
    // face is drawn a little narrower, so that its average letter is as wide
    // as the classic font's and the template's labels fit on one line.
    const bool standIn = request.family == "MS Sans Serif" && m_familyName != request.family;
    const FT_F26Dot6 height = static_cast<FT_F26Dot6>(m_pixelSize) * 64;
    const FT_F26Dot6 width = standIn ? height * kStandInWidthPercent / 100 : height;
    FT_Set_Char_Size(m_face, width, height, 72, 72);

    const FT_Size_Metrics& metrics = m_face->size->metrics;
    m_ascent = CeilPixels(metrics.ascender);
    m_descent = CeilPixels(-metrics.descender);
    if (m_face->units_per_EM > 0 && m_face->underline_position < 0) {
        const double below =
            -m_face->underline_position * m_pixelSize / static_cast<double>(m_face->units_per_EM);
        m_underlineOffset = std::max(1, static_cast<int>(std::lround(below)));
    }

    int letterWidths = 0;
    for (char c = 'A'; c <= 'Z'; ++c)
        letterWidths += CharWidth(c) + CharWidth(static_cast<char>(c - 'A' + 'a'));
    m_baseUnits = {(letterWidths + 26) / 52, LineHeight()};
}

Font::~Font()
{
    FT_Done_Face(m_face);
}

const Glyph& Font::GlyphOf(char c) const
{
    // Plain char may be signed, so bytes from 0x80 up would otherwise index below the arrays.
    const auto byte = static_cast<unsigned char>(c);
    if (!m_loaded[byte])
        LoadGlyph(byte);
    return m_glyphs[byte];
}

void Font::LoadGlyph(unsigned char byte) const
{
    // Marked before the work is done, so a glyph that fails to load stays blank with no width and
    // is not tried again.
    m_loaded[byte] = true;
    Glyph& glyph = m_glyphs[byte];
    glyph = {};
    // A tab is a blank as wide as a space; other control characters take
    // no room instead of showing the missing-glyph box.
    if (byte == '\t') {
        glyph.advance = GlyphOf(' ').advance;
        return;
    }
    if (byte < 0x20)
        return;

    const FT_UInt index = FT_Get_Char_Index(m_face, Windows1252ToUnicode(byte));
    if (FT_Load_Glyph(m_face, index, kLoadFlags) != 0)
        return;
    FT_GlyphSlot slot = m_face->glyph;
    // Emboldening has to come before rendering, while the slot still holds an outline to thicken.
    if (m_synthesizeBold)
        FT_GlyphSlot_Embolden(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return;

    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.advance = RoundedPixels(slot->advance.x);
    // An offset is kept, not a pointer, because a later resize can move the buffer.
    glyph.offset = m_coverage.size();

    m_coverage.resize(glyph.offset + static_cast<std::size_t>(glyph.width * glyph.height));
    std::uint8_t* out = m_coverage.data() + glyph.offset;
    for (int y = 0; y < glyph.height; ++y) {
        // Rows in FreeType's bitmap may be padded, so each is found through the pitch, while the
        // copy is packed to the glyph's width.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
            // One-bit bitmaps keep the leftmost pixel in the high bit: x = 10 reads byte 1 with
            // mask 0x20.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                *out++ = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else
                *out++ = row[x];
        }
    }
}

int Font::TextWidth(std::string_view text, TextFlags flags) const
{
    int width = 0;
    ForEachShownChar(text, flags, [&](char c, bool) { width += CharWidth(c); });
    return width;
}

// The lines are views into `text`, so its characters must outlive them. Each newline starts a new
// paragraph, and "a\n" therefore gives "a" and an empty line.
std::vector<std::string_view> Font::WrapText(std::string_view text, int width,
                                             TextFlags flags) const
{
    std::vector<std::string_view> lines;
    std::size_t paragraphStart = 0;
    while (true) {
        std::size_t paragraphEnd = text.find('\n', paragraphStart);
        const bool last = paragraphEnd == std::string_view::npos;
        if (last)
            paragraphEnd = text.size();
        std::string_view paragraph = text.substr(paragraphStart, paragraphEnd - paragraphStart);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.remove_suffix(1);

        std::size_t lineStart = 0;
        // The body runs at least once, so that an empty paragraph still yields a line.
        do {
            std::size_t lineEnd = lineStart;
            std::size_t next = lineStart;
            while (next < paragraph.size()) {
                std::size_t wordEnd = paragraph.find(' ', next);
                if (wordEnd == std::string_view::npos)
                    wordEnd = paragraph.size();
                const bool fits =
                    TextWidth(paragraph.substr(lineStart, wordEnd - lineStart), flags) <= width;
                // The word that overflows is left for the next line: `lineEnd` stays after the
                // last word that fitted and `next` at the start of this one.
                if (!fits && lineEnd > lineStart)
                    break;
                lineEnd = wordEnd;
                next = paragraph.find_first_not_of(' ', wordEnd);
                if (next == std::string_view::npos)
                    next = paragraph.size();
                // A single word wider than `width` gets a line to itself and sticks out; taking it
                // whole also keeps the loop moving forward.
                if (!fits)
                    break;
            }
            lines.push_back(paragraph.substr(lineStart, lineEnd - lineStart));
            lineStart = next;
        } while (lineStart < paragraph.size());

        if (last)
            break;
        paragraphStart = paragraphEnd + 1;
    }
    return lines;
}

int Font::CaretX(std::string_view text, std::size_t caret) const
{
    return TextWidth(text.substr(0, std::min(caret, text.size())), TextFlags::NoPrefix);
}

std::size_t Font::CaretIndexAt(std::string_view text, int x) const
{
    int pen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int advance = CharWidth(text[i]);
        // The caret goes to the nearer side of a character, compared doubled to avoid halves. With
        // a first character 7 wide, x = 3 gives index 0 and x = 4 gives 1.
        if (2 * x < 2 * pen + advance)
            return i;
        pen += advance;
    }
    return text.size();
}
