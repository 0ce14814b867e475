// The least a program on XCB does to show a window with one line of text:
// a window on the X server, a font found through fontconfig, the line
// rendered by FreeType into pixels of its own and put into the window with
// PutImage. It then waits for events until the window is closed (with
// --clock, redrawing the line as a clock once a second meanwhile, from
// glyphs rendered once and kept, as the converter keeps its own).
// bench/desktop-figures measures the converter against it.

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// The converter's main window has this size, so both present as many pixels.
constexpr int kWindowWidth = 548;
constexpr int kWindowHeight = 294;

constexpr const char* kText = "12.5 Meters are 1250 Centimeters";
constexpr const char* kFamily = "Liberation Sans";
// 8 points at 96 dots an inch, the size of the converter's dialog text.
constexpr FT_F26Dot6 kPoints = 8;
constexpr FT_UInt kDotsPerInch = 96;

struct Rgba {
    std::uint8_t r, g, b, a;
};
constexpr Rgba kBackground = {192, 192, 192, 255};
constexpr Rgba kInk = {0, 0, 0, 255};

struct FontFile {
    std::string path;
    int faceIndex = 0;
};

std::optional<FontFile> LocateFont()
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    std::optional<FontFile> file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        file = FontFile{reinterpret_cast<const char*>(path), 0};
        FcPatternGetInteger(match, FC_INDEX, 0, &file->faceIndex);
    }
    if (match)
        FcPatternDestroy(match);
    FcConfigDestroy(config);
    return file;
}

std::uint8_t Mix(std::uint8_t under, std::uint8_t over, unsigned coverage)
{
    return static_cast<std::uint8_t>((over * coverage + under * (255 - coverage) + 127) / 255);
}

// A rendered glyph: its coverage, where it stands from the pen, and how far
// the pen moves.
struct Glyph {
    int width = 0;
    int rows = 0;
    int left = 0;
    int top = 0;
    int advance = 0;
    std::vector<std::uint8_t> coverage;
};

// Lays the glyph's coverage over the pixels, its origin at (left, top).
void Blend(std::vector<Rgba>& pixels, const Glyph& glyph, int left, int top)
{
    for (int row = 0; row < glyph.rows; ++row) {
        const int y = top + row;
        if (y < 0 || y >= kWindowHeight)
            continue;
        for (int column = 0; column < glyph.width; ++column) {
            const int x = left + column;
            if (x < 0 || x >= kWindowWidth)
                continue;
            const unsigned coverage = glyph.coverage[static_cast<std::size_t>(row * glyph.width + column)];
            Rgba& pixel = pixels[static_cast<std::size_t>(y * kWindowWidth + x)];
            pixel = {Mix(pixel.r, kInk.r, coverage), Mix(pixel.g, kInk.g, coverage), Mix(pixel.b, kInk.b, coverage),
                     pixel.a};
        }
    }
}

// A face opened once, at the converter's text size.
class TextFace {
public:
    explicit TextFace(const FontFile& file)
    {
        if (FT_Init_FreeType(&m_library) != 0) {
            m_library = nullptr;
            return;
        }
        if (FT_New_Face(m_library, file.path.c_str(), file.faceIndex, &m_face) != 0) {
            m_face = nullptr;
            return;
        }
        if (FT_Set_Char_Size(m_face, 0, kPoints * 64, kDotsPerInch, kDotsPerInch) != 0) {
            FT_Done_Face(m_face);
            m_face = nullptr;
        }
    }
    ~TextFace()
    {
        if (m_face)
            FT_Done_Face(m_face);
        if (m_library)
            FT_Done_FreeType(m_library);
    }
    TextFace(const TextFace&) = delete;
    TextFace& operator=(const TextFace&) = delete;

    bool Usable() const { return m_face != nullptr; }
    int Baseline() const { return (kWindowHeight + static_cast<int>(m_face->size->metrics.ascender >> 6)) / 2; }

    void Draw(std::vector<Rgba>& pixels, const char* text)
    {
        int penX = 16;
        for (const char* c = text; *c; ++c) {
            const Glyph* glyph = GlyphOf(static_cast<unsigned char>(*c));
            if (!glyph)
                continue;
            Blend(pixels, *glyph, penX + glyph->left, Baseline() - glyph->top);
            penX += glyph->advance;
        }
    }

private:
    // Rendered at its first use, then kept.
    const Glyph* GlyphOf(unsigned char c)
    {
        std::optional<Glyph>& kept = m_glyphs[c];
        if (!kept) {
            if (FT_Load_Char(m_face, c, FT_LOAD_RENDER) != 0)
                return nullptr;
            const FT_GlyphSlot slot = m_face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            Glyph glyph{static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), slot->bitmap_left,
                        slot->bitmap_top, static_cast<int>(slot->advance.x >> 6), {}};
            for (int row = 0; row < glyph.rows; ++row)
                glyph.coverage.insert(glyph.coverage.end(), bitmap.buffer + row * bitmap.pitch,
                                      bitmap.buffer + row * bitmap.pitch + glyph.width);
            kept = std::move(glyph);
        }
        return &*kept;
    }

    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    std::array<std::optional<Glyph>, 256> m_glyphs;
};

// A rectangle of the pixels in the server's 24-bit layout, which Xvfb and
// nearly every desktop use: blue, green, red and a spare byte.
std::vector<std::uint8_t> ServerRows(const std::vector<Rgba>& pixels, int left, int top, int width, int height)
{
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width * height * 4));
    std::uint8_t* out = rows.data();
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x, out += 4) {
            const Rgba& p = pixels[static_cast<std::size_t>(y * kWindowWidth + x)];
            out[0] = p.b;
            out[1] = p.g;
            out[2] = p.r;
            out[3] = 0;
        }
    return rows;
}

struct Window {
    xcb_connection_t* connection;
    xcb_screen_t* screen;
    xcb_window_t id;
    xcb_gcontext_t gc;
};

// Puts a rectangle of the pixels into the window; nothing waits for the server.
void Present(const Window& w, const std::vector<Rgba>& pixels, int left = 0, int top = 0, int width = kWindowWidth,
             int height = kWindowHeight)
{
    const std::vector<std::uint8_t> rows = ServerRows(pixels, left, top, width, height);
    xcb_put_image(w.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, w.id, w.gc, static_cast<std::uint16_t>(width),
                  static_cast<std::uint16_t>(height), static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), 0,
                  w.screen->root_depth, static_cast<std::uint32_t>(rows.size()), rows.data());
    xcb_flush(w.connection);
}

// With --clock the line shows the time of day instead, drawn anew and
// presented once a second, as the converter's clock is: the box of the
// clock's text alone, about the size of the converter's clock label.
void TickClock(const Window& w, std::vector<Rgba>& pixels, TextFace& face)
{
    const int left = 16, top = face.Baseline() - 16, width = 96, height = 24;
    for (int y = top; y < top + height; ++y)
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * kWindowWidth + left, width, kBackground);
    char text[16];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    face.Draw(pixels, text);
    Present(w, pixels, left, top, width, height);
}

xcb_atom_t Intern(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

int main(int argc, char** argv)
{
    const bool clock = argc > 1 && std::strcmp(argv[1], "--clock") == 0;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "floor_window: no X display\n");
        return 1;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    std::vector<Rgba> pixels(static_cast<std::size_t>(kWindowWidth * kWindowHeight), kBackground);
    const std::optional<FontFile> font = LocateFont();
    std::optional<TextFace> face = font ? std::optional<TextFace>(std::in_place, *font) : std::nullopt;
    if (!face || !face->Usable()) {
        std::fprintf(stderr, "floor_window: no font for \"%s\"\n", kFamily);
        return 1;
    }
    face->Draw(pixels, kText);
    Window w{c, screens.data, xcb_generate_id(c), xcb_generate_id(c)};
    const std::uint32_t events = XCB_EVENT_MASK_EXPOSURE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w.id, w.screen->root, 0, 0, kWindowWidth, kWindowHeight, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, w.screen->root_visual, XCB_CW_EVENT_MASK, &events);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w.id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 5, "Floor");
    const xcb_atom_t protocols = Intern(c, "WM_PROTOCOLS"), deleteWindow = Intern(c, "WM_DELETE_WINDOW");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w.id, protocols, XCB_ATOM_ATOM, 32, 1, &deleteWindow);
    xcb_create_gc(c, w.gc, w.id, 0, nullptr);
    xcb_map_window(c, w.id);
    xcb_flush(c);
    pollfd connection{xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const std::uint8_t type = event->response_type & 0x7F;
            const bool close = type == XCB_CLIENT_MESSAGE &&
                               reinterpret_cast<xcb_client_message_event_t*>(event)->data.data32[0] == deleteWindow;
            if (type == XCB_EXPOSE)
                Present(w, pixels);
            std::free(event);
            if (close) {
                xcb_disconnect(c);
                return 0;
            }
        }
        if (xcb_connection_has_error(c))
            return 1;
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const int untilSecond =
            1000 - static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
        if (poll(&connection, 1, clock ? untilSecond : -1) == 0 && clock)
            TickClock(w, pixels, *face);
    }
}
