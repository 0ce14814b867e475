#pragma once

// Texts are single-byte Windows-1252; the host speaks UTF-8 (clipboard).

#include <optional>
#include <string>
#include <string_view>

// The code point that a byte stands for; the five bytes that the code page
// leaves undefined map to the C1 control of the same value, as they do in
// the platform's own conversion.
char32_t Windows1252ToUnicode(unsigned char byte);

// The byte that stands for a code point, the inverse of the mapping above;
// nothing for a code point that the code page cannot hold.
std::optional<unsigned char> UnicodeToWindows1252(char32_t codePoint);

std::string Windows1252ToUtf8(std::string_view text);
// Nothing if the text is not valid UTF-8 or holds a character that the code
// page cannot hold: a text is converted whole or not at all.
std::optional<std::string> Utf8ToWindows1252(std::string_view utf8);
