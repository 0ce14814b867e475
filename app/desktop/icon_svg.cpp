#include "app/desktop/icon_svg.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

Rgb RgbOf(Color c) { return {c.r, c.g, c.b}; }

// One path of unit-high runs: the pixels for which `included` holds, each
// run of neighbours in a row merged into one rectangle.
std::string RunsPath(const Framebuffer& pixels, Rgb fill, const std::function<bool(Color)>& included)
{
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", fill.r, fill.g, fill.b);
    std::string path = "<path fill=\"";
    path += colour;
    path += "\" d=\"";
    for (int y = 0; y < pixels.Height(); ++y) {
        for (int x = 0; x < pixels.Width();) {
            if (!included(pixels.At(x, y))) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < pixels.Width() && included(pixels.At(end, y)))
                ++end;
            char run[64];
            std::snprintf(run, sizeof run, "M%d %dh%dv1h-%dz", x, y, end - x, end - x);
            path += run;
            x = end;
        }
    }
    return path + "\"/>\n";
}

} // namespace

std::string IconSvg(const Icon& icon)
{
    const Framebuffer& pixels = icon.Pixels();
    const auto opaque = [](Color c) { return c.a != 0; };

    // The colours of the picture in the order they first appear, and how
    // many pixels have each.
    std::vector<std::pair<Rgb, int>> colours;
    for (const Color c : pixels.Pixels()) {
        if (!opaque(c))
            continue;
        const auto found = std::find_if(colours.begin(), colours.end(),
                                        [c](const auto& entry) { return entry.first == RgbOf(c); });
        if (found == colours.end())
            colours.push_back({RgbOf(c), 1});
        else
            ++found->second;
    }

    const std::string width = std::to_string(icon.Width());
    const std::string height = std::to_string(icon.Height());
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height + "\">\n";
    if (colours.empty())
        return svg + "</svg>\n";

    // The most common colour is laid under the whole picture and the others
    // over it. Where two colours meet between two pixels of the screen, a
    // renderer that smooths edges then blends the two, instead of letting
    // the background show through a seam between them.
    std::stable_sort(colours.begin(), colours.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    svg += RunsPath(pixels, colours.front().first, opaque);
    for (auto it = colours.begin() + 1; it != colours.end(); ++it) {
        const Rgb rgb = it->first;
        svg += RunsPath(pixels, rgb, [&](Color c) { return opaque(c) && RgbOf(c) == rgb; });
    }
    return svg + "</svg>\n";
}
