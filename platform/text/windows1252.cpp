/*
 * Converts between single-byte Windows-1252 and UTF-8 by way of Unicode code points. One table
 * serves bytes 0x80 to 0x9F in both directions, read by index one way and searched by value the
 * other; the remaining bytes equal their code points. Converting to UTF-8 accepts every byte,
 * while converting from it stops at the first sequence that is malformed or has no byte.
 */
#include "platform/text/windows1252.h"

#include <algorithm>
#include <array>

namespace {

// 0x80 to 0x9F: the only range where Windows-1252 differs from Latin-1.
constexpr std::array<char32_t, 32> kHighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

// The lead byte carries the length and the top bits, each later byte six more: 0xE9 becomes C3 A9,
// and 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Windows-1252 reaches no further than the Basic Multilingual Plane.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes the UTF-8 sequence at `at` and moves past it; nothing for a
// malformed, overlong or surrogate sequence.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& at)
{
    // `at` must be inside the text. It moves only on success, so after a failure it still points
    // at the offending lead byte.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07u;
    } else {
        // A continuation byte without a lead (80 to BF), or a byte from F8 up, which starts no
        // sequence.
        return std::nullopt;
    }
    // Refuses a sequence cut off by the end of the text before its missing bytes are read.
    if (text.size() - at < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        // For C3 A9, `c` starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
        c = (c << 6) | (next & 0x3Fu);
    }
    // Indexed by the length, which is 2 to 4 here. C0 80 decodes to 0, less than the 0x80 that two
    // bytes must reach, and is refused as overlong.
    constexpr std::array<char32_t, 5> kSmallestOfLength = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallestOfLength[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    at += length;
    return c;
}

} // namespace

char32_t Windows1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControlRange[byte - 0x80u];
    return byte;
}

std::optional<unsigned char> UnicodeToWindows1252(char32_t codePoint)
{
    // Code points 0x80 to 0x9F go to the table instead: 0x81 is listed there and gives byte 0x81,
    // while 0x80 is not, because that byte means 0x20AC, and gives nothing.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<unsigned char>(codePoint);
    for (std::size_t i = 0; i < kHighControlRange.size(); ++i)
        if (kHighControlRange[i] == codePoint)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

std::string Windows1252ToUtf8(std::string_view text)
{
    std::string out;
    // A lower bound: a byte from 0x80 up takes two or three bytes in UTF-8.
    out.reserve(text.size());
    for (char ch : text)
        AppendUtf8(out, Windows1252ToUnicode(static_cast<unsigned char>(ch)));
    return out;
}

std::optional<std::string> Utf8ToWindows1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        // Runs of ASCII, the usual text, are the same in both and copied whole.
        const auto ascii = std::find_if(utf8.begin() + static_cast<std::ptrdiff_t>(at), utf8.end(),
                                        [](char ch) { return (static_cast<unsigned char>(ch) & 0x80) != 0; });
        const auto asciiEnd = static_cast<std::size_t>(ascii - utf8.begin());
        out.append(utf8, at, asciiEnd - at);
        at = asciiEnd;
        if (at == utf8.size())
            break;
        const std::optional<char32_t> c = DecodeUtf8(utf8, at);
        if (!c)
            return std::nullopt;
        const std::optional<unsigned char> byte = UnicodeToWindows1252(*c);
        if (!byte)
            return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}
