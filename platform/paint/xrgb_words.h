#pragma once

// The pixel layout that nearly every display takes: one 32-bit word a pixel,
// 8 bits each of red, green and blue from bit 16 down, the top byte unused
// (X11's 24-bit TrueColor, Wayland's XRGB8888) or the alpha (ARGB8888).

#include "platform/paint/color.h"

#include <cstdint>

enum class WordOrder { LowByteFirst, HighByteFirst };
enum class TopByte { Zero, Alpha };

// Writes `count` pixels as such words in the given byte order.
void WriteXrgbWords(const Color* from, int count, std::uint8_t* to, WordOrder order = WordOrder::LowByteFirst,
                    TopByte top = TopByte::Zero);
