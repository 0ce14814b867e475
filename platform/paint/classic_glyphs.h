#pragma once

#include <array>
#include <string_view>

// The small pictures of the classic look, one character a pixel, '.' for a
// pixel that is left alone. The style painter chooses the colours.
namespace ClassicGlyphs {

// Scroll bar and drop-down arrows: 'X' is the arrow.
inline constexpr std::array<std::string_view, 4> kDownArrow = {
    "XXXXXXX",
    ".XXXXX.",
    "..XXX..",
    "...X...",
};

inline constexpr std::array<std::string_view, 4> kUpArrow = {
    "...X...",
    "..XXX..",
    ".XXXXX.",
    "XXXXXXX",
};

// Caption buttons: 'X' is the symbol.
inline constexpr std::array<std::string_view, 7> kClose = {
    "XX....XX",
    ".XX..XX.",
    "..XXXX..",
    "...XX...",
    "..XXXX..",
    ".XX..XX.",
    "XX....XX",
};

inline constexpr std::array<std::string_view, 2> kMinimize = {
    "XXXXXX",
    "XXXXXX",
};

inline constexpr std::array<std::string_view, 9> kMaximize = {
    "XXXXXXXXX",
    "XXXXXXXXX",
    "X.......X",
    "X.......X",
    "X.......X",
    "X.......X",
    "X.......X",
    "X.......X",
    "XXXXXXXXX",
};

inline constexpr std::array<std::string_view, 9> kRestore = {
    "..XXXXXX",
    "..XXXXXX",
    "..X....X",
    "XXXXXX.X",
    "XXXXXX.X",
    "X....XXX",
    "X....X..",
    "X....X..",
    "XXXXXX..",
};

// The round radio button, lit from the top left: S shadow, D dark shadow,
// H highlight, L light, W the well (white, or face grey when pressed or
// disabled).
inline constexpr std::array<std::string_view, 12> kRadioFrame = {
    "....SSSS....",
    "..SSDDDDSS..",
    ".SDDWWWWDDH.",
    ".SDWWWWWWLH.",
    "SDWWWWWWWWLH",
    "SDWWWWWWWWLH",
    "SDWWWWWWWWLH",
    "SDWWWWWWWWLH",
    ".SDWWWWWWLH.",
    ".SDLWWWWLLH.",
    "..HHLLLLHH..",
    "....HHHH....",
};

// The dot of a checked radio button, in the middle of the well.
inline constexpr std::array<std::string_view, 12> kRadioDot = {
    "............",
    "............",
    "............",
    "............",
    ".....XX.....",
    "....XXXX....",
    "....XXXX....",
    ".....XX.....",
    "............",
    "............",
    "............",
    "............",
};

} // namespace ClassicGlyphs
