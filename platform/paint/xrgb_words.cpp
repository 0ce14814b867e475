#include "platform/paint/xrgb_words.h"

#include <bit>
#include <cstring>

namespace {

static_assert(sizeof(Color) == 4, "a colour is read as one word of red, green, blue and alpha bytes");

// A word as its bytes stand in memory, lowest first, whatever the machine.
std::uint32_t LowByteFirst(std::uint32_t word)
{
    if constexpr (std::endian::native == std::endian::big)
        return __builtin_bswap32(word);
    return word;
}

std::uint32_t HighByteFirst(std::uint32_t word)
{
    if constexpr (std::endian::native == std::endian::little)
        return __builtin_bswap32(word);
    return word;
}

// Red and blue change places: a colour's bytes are red, green, blue, alpha.
// Written as one loop per byte order, so that the compiler can turn the
// usual one into vector code.
template <std::uint32_t (*Order)(std::uint32_t), std::uint32_t kKept>
void Write(const Color* from, int count, std::uint8_t* to)
{
    for (int i = 0; i < count; ++i, to += 4) {
        std::uint32_t rgba;
        std::memcpy(&rgba, from + i, sizeof rgba);
        const std::uint32_t c = LowByteFirst(rgba);
        const std::uint32_t word = Order(((c & 0xFF) << 16) | (c & kKept) | ((c >> 16) & 0xFF));
        std::memcpy(to, &word, sizeof word);
    }
}

} // namespace

void WriteXrgbWords(const Color* from, int count, std::uint8_t* to, WordOrder order, TopByte top)
{
    // Green stays where it is, and alpha too where it is kept.
    constexpr std::uint32_t kGreen = 0x0000FF00, kGreenAndAlpha = 0xFF00FF00;
    if (order == WordOrder::HighByteFirst)
        top == TopByte::Alpha ? Write<HighByteFirst, kGreenAndAlpha>(from, count, to)
                              : Write<HighByteFirst, kGreen>(from, count, to);
    else
        top == TopByte::Alpha ? Write<LowByteFirst, kGreenAndAlpha>(from, count, to)
                              : Write<LowByteFirst, kGreen>(from, count, to);
}
