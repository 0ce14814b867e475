// The least a program on SDL2 does to show a window with one line of text:
// SDL's video, a font found through fontconfig, the line rendered by FreeType
// into pixels of its own, presented through the window's framebuffer surface.
// It then waits for events until it is told to quit (with --clock, redrawing
// the line as a clock once a second meanwhile). bench/desktop-figures
// measures the converter against it.

#include <SDL2/SDL.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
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

// Lays the glyph's coverage over the pixels, its origin at (left, top).
void Blend(std::vector<Rgba>& pixels, const FT_Bitmap& bitmap, int left, int top)
{
    for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
        const int y = top + row;
        if (y < 0 || y >= kWindowHeight)
            continue;
        for (int column = 0; column < static_cast<int>(bitmap.width); ++column) {
            const int x = left + column;
            if (x < 0 || x >= kWindowWidth)
                continue;
            const unsigned coverage = bitmap.buffer[row * bitmap.pitch + column];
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

    void Draw(std::vector<Rgba>& pixels, const char* text) const
    {
        int penX = 16;
        for (const char* c = text; *c; ++c) {
            if (FT_Load_Char(m_face, static_cast<unsigned char>(*c), FT_LOAD_RENDER) != 0)
                continue;
            const FT_GlyphSlot glyph = m_face->glyph;
            Blend(pixels, glyph->bitmap, penX + glyph->bitmap_left, Baseline() - glyph->bitmap_top);
            penX += static_cast<int>(glyph->advance.x >> 6);
        }
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// Copies a band of rows to the window's surface and presents that band.
void Present(SDL_Window* window, const std::vector<Rgba>& pixels, int top = 0, int height = kWindowHeight)
{
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen)
        return;
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0)
        return;
    SDL_ConvertPixels(kWindowWidth, height, SDL_PIXELFORMAT_RGBA32,
                      pixels.data() + static_cast<std::ptrdiff_t>(top) * kWindowWidth,
                      kWindowWidth * static_cast<int>(sizeof(Rgba)), screen->format->format,
                      static_cast<std::uint8_t*>(screen->pixels) + static_cast<std::ptrdiff_t>(top) * screen->pitch,
                      screen->pitch);
    if (SDL_MUSTLOCK(screen))
        SDL_UnlockSurface(screen);
    const SDL_Rect band{0, top, kWindowWidth, height};
    SDL_UpdateWindowSurfaceRects(window, &band, 1);
}

// With --clock the line shows the time of day instead, drawn anew and
// presented once a second, as the converter's clock is.
void TickClock(SDL_Window* window, std::vector<Rgba>& pixels, const TextFace& face)
{
    const int top = face.Baseline() - 16, height = 24;
    std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(top) * kWindowWidth,
              pixels.begin() + static_cast<std::ptrdiff_t>(top + height) * kWindowWidth, kBackground);
    char text[16];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    face.Draw(pixels, text);
    Present(window, pixels, top, height);
}

} // namespace

int main(int argc, char** argv)
{
    const bool clock = argc > 1 && std::strcmp(argv[1], "--clock") == 0;
    // As the converter does: the accelerated path would load the GL driver.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor_window: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<Rgba> pixels(static_cast<std::size_t>(kWindowWidth * kWindowHeight), kBackground);
    const std::optional<FontFile> font = LocateFont();
    const std::optional<TextFace> face = font ? std::optional<TextFace>(std::in_place, *font) : std::nullopt;
    if (!face || !face->Usable()) {
        std::fprintf(stderr, "floor_window: no font for \"%s\"\n", kFamily);
        SDL_Quit();
        return 1;
    }
    face->Draw(pixels, kText);
    SDL_Window* window = SDL_CreateWindow("Floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                                          kWindowHeight, SDL_WINDOW_SHOWN);
    if (!window) {
        std::fprintf(stderr, "floor_window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    Present(window, pixels);
    SDL_Event event;
    for (;;) {
        const bool got = clock ? SDL_WaitEventTimeout(&event, static_cast<int>(1000 - SDL_GetTicks64() % 1000)) != 0
                               : SDL_WaitEvent(&event) != 0;
        if (!got) {
            if (clock)
                TickClock(window, pixels, *face);
            continue;
        }
        if (event.type == SDL_QUIT)
            break;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
            Present(window, pixels);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
