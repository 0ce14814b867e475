#pragma once

// The encodings that text travels in between X clients, to and from the
// UTF-8 that the window model speaks. Owners name the encoding by the type
// of the property they write: UTF8_STRING, STRING (ISO 8859-1 with TAB and
// NEWLINE as its only controls), or COMPOUND_TEXT for the polymorphic TEXT.

#include <optional>
#include <string>
#include <string_view>

// STRING's bytes for a UTF-8 text, or nothing when the text holds a
// character that STRING cannot: a code point above U+00FF, or a control
// other than TAB and NEWLINE. A carriage return before a newline is dropped,
// since STRING ends its lines with NEWLINE alone. Invalid UTF-8 gives
// nothing. An owner refuses the conversion rather than send a text that
// differs from the one it holds.
std::optional<std::string> Utf8ToStringTarget(std::string_view utf8);

// The UTF-8 for STRING's bytes. STRING separates the elements of a list
// with NUL; each separator becomes a newline, and one at the end goes.
std::string StringTargetToUtf8(std::string_view latin1);

// The text itself when it is valid UTF-8; otherwise each byte that cannot
// start or continue a character becomes U+FFFD, so that what reaches the
// window model is always UTF-8.
std::string ValidUtf8(std::string_view bytes);

// Compound text that never switches its character sets is ISO 8859-1,
// which is what an owner sends for TEXT when its text fits there. Anything
// with an escape sequence or a control sequence gives nothing.
std::optional<std::string> CompoundTextToUtf8(std::string_view compoundText);
