#pragma once

// Texts are single-byte Windows-1252. The code point that a byte stands for;
// the five bytes that the code page leaves undefined map to the C1 control
// of the same value, as they do in the platform's own conversion.
char32_t Windows1252ToUnicode(unsigned char byte);
