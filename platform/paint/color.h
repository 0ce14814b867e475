#pragma once

#include <cstdint>

// An 8-bit RGBA colour, laid out in memory in that order, so a row of Colors
// is a row of RGBA8 pixels.
struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    // An opaque colour from a 0xRRGGBB value, as colours are usually written.
    static constexpr Color FromRgb(std::uint32_t rgb)
    {
        return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                static_cast<std::uint8_t>(rgb), 255};
    }

    constexpr bool operator==(const Color&) const = default;
};

// The colour seen when `over` is laid over `under` with the given coverage
// (0 = only `under`, 255 = only `over`). The result keeps `under`'s alpha.
constexpr Color MixColors(Color under, Color over, unsigned coverage)
{
    const auto mix = [coverage](unsigned from, unsigned to) {
        return static_cast<std::uint8_t>((to * coverage + from * (255 - coverage) + 127) / 255);
    };
    return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b), under.a};
}

// Linear interpolation between two colours, `step` of `steps` of the way.
constexpr Color InterpolateColors(Color from, Color to, int step, int steps)
{
    if (steps <= 0)
        return from;
    const auto lerp = [step, steps](int a, int b) {
        return static_cast<std::uint8_t>(a + (b - a) * step / steps);
    };
    return {lerp(from.r, to.r), lerp(from.g, to.g), lerp(from.b, to.b), lerp(from.a, to.a)};
}
