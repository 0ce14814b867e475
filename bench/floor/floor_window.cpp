// The least a program on SDL2 does to show a window with one line of text:
// SDL's video, a font found through fontconfig, the line rendered by FreeType
// into pixels of its own, presented through the window's framebuffer surface.
// It then waits for events until it is told to quit. bench/desktop-figures
// measures the converter against it.

#include <SDL2/SDL.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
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

bool DrawText(std::vector<Rgba>& pixels, const FontFile& file)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    bool drawn = FT_New_Face(library, file.path.c_str(), file.faceIndex, &face) == 0 &&
                 FT_Set_Char_Size(face, 0, kPoints * 64, kDotsPerInch, kDotsPerInch) == 0;
    if (drawn) {
        int penX = 16;
        const int baseline = (kWindowHeight + static_cast<int>(face->size->metrics.ascender >> 6)) / 2;
        for (const char* c = kText; *c; ++c) {
            if (FT_Load_Char(face, static_cast<unsigned char>(*c), FT_LOAD_RENDER) != 0)
                continue;
            const FT_GlyphSlot glyph = face->glyph;
            Blend(pixels, glyph->bitmap, penX + glyph->bitmap_left, baseline - glyph->bitmap_top);
            penX += static_cast<int>(glyph->advance.x >> 6);
        }
    }
    if (face)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return drawn;
}

void Present(SDL_Window* window, const std::vector<Rgba>& pixels)
{
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen)
        return;
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0)
        return;
    SDL_ConvertPixels(kWindowWidth, kWindowHeight, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                      kWindowWidth * static_cast<int>(sizeof(Rgba)), screen->format->format, screen->pixels,
                      screen->pitch);
    if (SDL_MUSTLOCK(screen))
        SDL_UnlockSurface(screen);
    SDL_UpdateWindowSurface(window);
}

} // namespace

int main()
{
    // As the converter does: the accelerated path would load the GL driver.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor_window: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<Rgba> pixels(static_cast<std::size_t>(kWindowWidth * kWindowHeight), kBackground);
    const std::optional<FontFile> font = LocateFont();
    if (!font || !DrawText(pixels, *font)) {
        std::fprintf(stderr, "floor_window: no font for \"%s\"\n", kFamily);
        SDL_Quit();
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                                          kWindowHeight, SDL_WINDOW_SHOWN);
    if (!window) {
        std::fprintf(stderr, "floor_window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    Present(window, pixels);
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT)
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
            Present(window, pixels);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
