#pragma once

#include "platform/paint/color.h"

#include <array>

// The classic 16-colour palette in its usual index order: the eight dark
// colours with light grey at 7, then dark grey and the eight bright colours.
inline constexpr std::array<Color, 16> kStandardPalette = {
    Color::FromRgb(0x000000), // 0 black
    Color::FromRgb(0x800000), // 1 dark red
    Color::FromRgb(0x008000), // 2 dark green
    Color::FromRgb(0x808000), // 3 dark yellow
    Color::FromRgb(0x000080), // 4 dark blue
    Color::FromRgb(0x800080), // 5 dark magenta
    Color::FromRgb(0x008080), // 6 dark cyan
    Color::FromRgb(0xC0C0C0), // 7 light grey
    Color::FromRgb(0x808080), // 8 dark grey
    Color::FromRgb(0xFF0000), // 9 red
    Color::FromRgb(0x00FF00), // A green
    Color::FromRgb(0xFFFF00), // B yellow
    Color::FromRgb(0x0000FF), // C blue
    Color::FromRgb(0xFF00FF), // D magenta
    Color::FromRgb(0x00FFFF), // E cyan
    Color::FromRgb(0xFFFFFF), // F white
};
