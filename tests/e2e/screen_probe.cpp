// What the screen of a virtual X display shows, for the end-to-end scripts
// on nested compositors: the compositor's window on the X display shows its
// whole output, so the root window's pixels are what a user of that
// desktop sees.
//
// Usage:
//   screen_probe shot FILE [X Y W H]   the root window (or a part) as a PNG
//   screen_probe captions [FILE]       the converter's own captions on the
//                                      screen (or in FILE), one line each:
//                                      "X Y WIDTH HEIGHT active|inactive"
//   screen_probe windows [FILE]        the converter's windows found by their
//                                      captions and frames, one line each:
//                                      "X Y WIDTH HEIGHT active|inactive"
//   screen_probe box RRGGBB [FILE]     the bounding box of a colour: "X Y W H"
//   screen_probe hash X Y W H          a checksum of a part of the screen
// Exit status 1 when nothing is found, 2 when the display or a file cannot
// be read.

#include "platform/paint/png_file.h"
#include "platform/paint/system_colors.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Reads the root window's pixels (or a part of them) from the X server.
std::optional<Framebuffer> ReadScreen(int x, int y, int width, int height)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return std::nullopt;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (width <= 0 || height <= 0) {
        width = screen->width_in_pixels;
        height = screen->height_in_pixels;
    }
    // Large screens in bands: one reply must stay under the request limit.
    const int band = std::max(1, (1 << 22) / (4 * width));
    Framebuffer pixels(width, height);
    for (int top = 0; top < height; top += band) {
        const int rows = std::min(band, height - top);
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<std::int16_t>(x),
                          static_cast<std::int16_t>(y + top), static_cast<std::uint16_t>(width),
                          static_cast<std::uint16_t>(rows), ~0u),
            nullptr);
        if (!image || image->depth != 24 || xcb_get_image_data_length(image) < 4 * width * rows) {
            std::free(image);
            xcb_disconnect(connection);
            return std::nullopt;
        }
        const std::uint8_t* p = xcb_get_image_data(image);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < width; ++column, p += 4)
                pixels.Set(column, top + row, Color{p[2], p[1], p[0], 255});
        std::free(image);
    }
    xcb_disconnect(connection);
    return pixels;
}

std::optional<Framebuffer> ReadPicture(int argc, char** argv, int fileArgument)
{
    if (argc > fileArgument)
        return ReadPng(argv[fileArgument]);
    return ReadScreen(0, 0, 0, 0);
}

bool Between(std::uint8_t value, std::uint8_t a, std::uint8_t b)
{
    return value >= std::min(a, b) && value <= std::max(a, b);
}

// A caption is the converter's left-to-right gradient: its first column in
// the caption's start colour all the way down, then columns that move
// steadily towards the end colour, which only the last one reaches.
struct Gradient {
    Color from, to;
    const char* name;
};

int CaptionWidth(const Framebuffer& picture, int x, int y, const Gradient& g)
{
    Color previous = g.from;
    for (int column = x; column < picture.Width(); ++column) {
        const Color c = picture.At(column, y);
        const bool inside = Between(c.r, g.from.r, g.to.r) && Between(c.g, g.from.g, g.to.g) &&
                            Between(c.b, g.from.b, g.to.b);
        const auto onward = [](std::uint8_t before, std::uint8_t now, std::uint8_t from, std::uint8_t to) {
            return from <= to ? now >= before : now <= before;
        };
        if (!inside || !onward(previous.r, c.r, g.from.r, g.to.r) || !onward(previous.g, c.g, g.from.g, g.to.g) ||
            !onward(previous.b, c.b, g.from.b, g.to.b))
            return 0;
        if (c == g.to)
            return column - x + 1;
        previous = c;
    }
    return 0;
}

struct Caption {
    int x, y, width, height;
    const char* look;
};

std::vector<Caption> FindCaptions(const Framebuffer& picture)
{
    const Gradient gradients[] = {
        {SystemColor::ActiveCaption, SystemColor::GradientActiveCaption, "active"},
        {SystemColor::InactiveCaption, SystemColor::GradientInactiveCaption, "inactive"},
    };
    constexpr int kLeastHeight = 10, kLeastWidth = 60;
    std::vector<Caption> found;
    for (int y = 1; y < picture.Height(); ++y)
        for (int x = 1; x < picture.Width(); ++x)
            for (const Gradient& g : gradients) {
                if (picture.At(x, y) != g.from || picture.At(x - 1, y) == g.from || picture.At(x, y - 1) == g.from)
                    continue;
                int height = 0;
                while (y + height < picture.Height() && picture.At(x, y + height) == g.from)
                    ++height;
                if (height < kLeastHeight)
                    continue;
                const int width = CaptionWidth(picture, x, y, g);
                if (width < kLeastWidth)
                    continue;
                found.push_back({x, y, width, height, g.name});
            }
    return found;
}

int Captions(const Framebuffer& picture)
{
    const std::vector<Caption> captions = FindCaptions(picture);
    for (const Caption& c : captions)
        std::printf("%d %d %d %d %s\n", c.x, c.y, c.width, c.height, c.look);
    return captions.empty() ? 1 : 0;
}

// A window's frame around its caption: a raised edge (light and white at
// the top and left, grey and black at the bottom and right) inside of which
// runs a border in the face colour. The border's column beside the caption
// runs down to the bottom edge: grey rows, then as many black ones.
int Windows(const Framebuffer& picture)
{
    const Color face = SystemColor::ButtonFace, light = SystemColor::ButtonHighlight;
    const Color shadow = SystemColor::ButtonShadow, dark = SystemColor::ButtonDarkShadow;
    const auto frameTopLeft = [&](Color c) { return c == face || c == light; };
    const std::vector<Caption> captions = FindCaptions(picture);
    for (const Caption& c : captions) {
        int left = c.x, top = c.y;
        while (left > 0 && frameTopLeft(picture.At(left - 1, c.y)))
            --left;
        while (top > 0 && frameTopLeft(picture.At(c.x, top - 1)))
            --top;
        const int border = c.x - 1;
        const auto at = [&](int y) { return y < picture.Height() ? picture.At(border, y) : Color{}; };
        int y = c.y + c.height;
        while (y < picture.Height() && at(y) == face)
            ++y;
        int greyRows = 0;
        while (at(y) == shadow)
            ++y, ++greyRows;
        for (int blackRows = 0; blackRows < greyRows && at(y) == dark; ++blackRows)
            ++y;
        std::printf("%d %d %d %d %s\n", left, top, c.width + 2 * (c.x - left), y - top, c.look);
    }
    return captions.empty() ? 1 : 0;
}

int Box(const Framebuffer& picture, const char* rgb)
{
    const Color wanted = Color::FromRgb(static_cast<std::uint32_t>(std::strtoul(rgb, nullptr, 16)));
    int left = picture.Width(), top = picture.Height(), right = -1, bottom = -1;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (picture.At(x, y) == wanted) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return 1;
    std::printf("%d %d %d %d\n", left, top, right - left + 1, bottom - top + 1);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "shot" && (argc == 3 || argc == 7)) {
        const auto shot = argc == 7 ? ReadScreen(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                                                 std::atoi(argv[6]))
                                    : ReadScreen(0, 0, 0, 0);
        return shot && WritePng(*shot, argv[2]) ? 0 : 2;
    }
    if (verb == "captions" && argc <= 3) {
        const auto picture = ReadPicture(argc, argv, 2);
        return picture ? Captions(*picture) : 2;
    }
    if (verb == "windows" && argc <= 3) {
        const auto picture = ReadPicture(argc, argv, 2);
        return picture ? Windows(*picture) : 2;
    }
    if (verb == "hash" && argc == 6) {
        const auto part = ReadScreen(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
        if (!part)
            return 2;
        std::uint64_t hash = 1469598103934665603ull;
        for (const Color c : part->Pixels())
            for (const std::uint8_t byte : {c.r, c.g, c.b})
                hash = (hash ^ byte) * 1099511628211ull;
        std::printf("%016llx\n", static_cast<unsigned long long>(hash));
        return 0;
    }
    if (verb == "box" && (argc == 3 || argc == 4)) {
        const auto picture = ReadPicture(argc, argv, 3);
        return picture ? Box(*picture, argv[2]) : 2;
    }
    std::fprintf(stderr, "usage: screen_probe shot FILE [X Y W H] | captions [FILE] | windows [FILE] | box RRGGBB [FILE] | hash X Y W H\n");
    return 2;
}
