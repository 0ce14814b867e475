/*
 * Gives the parts of a window their colours by role, as compile-time constants. Several roles
 * share one value, so code has to pick the constant for its role and not for its shade, or a
 * change to one role would spill into another.
 */
#pragma once

#include "platform/paint/color.h"

// The classic desktop colour scheme. The window model and the style painter
// take every colour they show from here.
namespace SystemColor {

inline constexpr Color ButtonFace = Color::FromRgb(0xC0C0C0);
inline constexpr Color ButtonHighlight = Color::FromRgb(0xFFFFFF);
// Same as ButtonFace, so an edge in this colour does not show on a button's face.
inline constexpr Color ButtonLight = Color::FromRgb(0xC0C0C0);
inline constexpr Color ButtonShadow = Color::FromRgb(0x808080);
inline constexpr Color ButtonDarkShadow = Color::FromRgb(0x000000);
inline constexpr Color ButtonText = Color::FromRgb(0x000000);

inline constexpr Color Window = Color::FromRgb(0xFFFFFF);
inline constexpr Color WindowText = Color::FromRgb(0x000000);
inline constexpr Color WindowFrame = Color::FromRgb(0x000000);
inline constexpr Color Highlight = Color::FromRgb(0x000080);
inline constexpr Color HighlightText = Color::FromRgb(0xFFFFFF);
inline constexpr Color GrayText = Color::FromRgb(0x808080);
inline constexpr Color ScrollBar = Color::FromRgb(0xC0C0C0);
inline constexpr Color Desktop = Color::FromRgb(0x008080);

// Captions are drawn as a left-to-right gradient between these pairs.
inline constexpr Color ActiveCaption = Color::FromRgb(0x000080);
// Across an active caption red rises from 0 to 16, green from 0 to 132 and blue from 128 to 208.
inline constexpr Color GradientActiveCaption = Color::FromRgb(0x1084D0);
inline constexpr Color InactiveCaption = Color::FromRgb(0x808080);
inline constexpr Color GradientInactiveCaption = Color::FromRgb(0xC0C0C0);
inline constexpr Color CaptionText = Color::FromRgb(0xFFFFFF);
inline constexpr Color InactiveCaptionText = Color::FromRgb(0xC0C0C0);
inline constexpr Color ActiveBorder = Color::FromRgb(0xC0C0C0);
// Equal to ActiveBorder: the border colour does not change with activation.
inline constexpr Color InactiveBorder = Color::FromRgb(0xC0C0C0);

inline constexpr Color InfoBackground = Color::FromRgb(0xFFFFE1);
inline constexpr Color InfoText = Color::FromRgb(0x000000);

inline constexpr Color Menu = Color::FromRgb(0xC0C0C0);
inline constexpr Color MenuText = Color::FromRgb(0x000000);

} // namespace SystemColor
