/*
 * Converts clipboard text between UTF-8 and Latin-1 based encodings, one character at a time.
 * NextCharacter is the single judge of what counts as valid UTF-8: Utf8ToStringTarget gives up at
 * the first byte it rejects, while ValidUtf8 puts a replacement there and goes on. The opposite
 * direction cannot fail, except that compound text is first checked for bytes that switch
 * character sets.
 */
#include "platform/x11/selection_text.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// U+20AC takes the three-byte branch: 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C give E2 82 AC. It does
// not check the code point, so callers pass valid ones only.
void AppendUtf8(std::string& out, char32_t c)
{
    auto put = [&out](unsigned value) { out.push_back(static_cast<char>(value)); };
    const unsigned u = static_cast<unsigned>(c);
    if (u < 0x80) {
        put(u);
    } else if (u < 0x800) {
        put(0xC0 | (u >> 6));
        put(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        put(0xE0 | (u >> 12));
        put(0x80 | ((u >> 6) & 0x3F));
        put(0x80 | (u & 0x3F));
    } else {
        put(0xF0 | (u >> 18));
        put(0x80 | ((u >> 12) & 0x3F));
        put(0x80 | ((u >> 6) & 0x3F));
        put(0x80 | (u & 0x3F));
    }
}

// The character that starts at `at`, which moves past it; nothing, with
// `at` moved past the first byte only, when no valid character starts
// there (overlong forms, surrogates and code points past U+10FFFF are not
// characters).
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& at)
{
    // Callers make sure that `at` is inside the text, since this read is unchecked.
    const unsigned lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80)
        return static_cast<char32_t>(lead);
    std::size_t length = 0;
    char32_t c = 0;
    // The smallest code point that needs this length; C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 1;
        c = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2;
        c = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3;
        c = lead & 0x07;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() - at < length)
        return std::nullopt;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    // Reached on success only, so after a failure the next call looks at the very next byte.
    at += length;
    return c;
}

// TAB, NEWLINE and the graphic characters of ISO 8859-1.
bool InStringTarget(char32_t c)
{
    return c == U'\t' || c == U'\n' || (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF);
}

std::string Latin1ToUtf8(std::string_view latin1)
{
    std::string out;
    out.reserve(latin1.size() + latin1.size() / 8);
    for (const char byte : latin1)
        AppendUtf8(out, static_cast<unsigned char>(byte));
    return out;
}

} // namespace

std::optional<std::string> Utf8ToStringTarget(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::optional<char32_t> c = NextCharacter(utf8, at);
        if (!c)
            return std::nullopt;
        // `at` is already past the carriage return here. A lone one falls through to
        // InStringTarget, which refuses the whole text.
        if (*c == U'\r' && at < utf8.size() && utf8[at] == '\n')
            continue;
        if (!InStringTarget(*c))
            return std::nullopt;
        out.push_back(static_cast<char>(static_cast<unsigned char>(*c)));
    }
    return out;
}

std::string StringTargetToUtf8(std::string_view latin1)
{
    if (!latin1.empty() && latin1.back() == '\0')
        latin1.remove_suffix(1);
    std::string out = Latin1ToUtf8(latin1);
    // Replacing after the conversion is sound because UTF-8 has a zero byte only for NUL itself.
    // "a\0b\0" becomes "a\nb".
    for (char& c : out) {
        if (c == '\0')
            c = '\n';
    }
    return out;
}

std::string ValidUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t start = at;
        // E2 82 41 gives two replacements and then "A": the cut-off lead and its stray
        // continuation byte each fail alone.
        if (NextCharacter(bytes, at))
            out.append(bytes.substr(start, at - start));
        else
            AppendUtf8(out, kReplacement);
    }
    return out;
}

std::optional<std::string> CompoundTextToUtf8(std::string_view compoundText)
{
    // ESC opens an escape sequence, which designates another character
    // set; 0x9B opens a control sequence, which may change direction.
    constexpr std::string_view kSwitches("\x1B\x9B", 2);
    if (compoundText.find_first_of(kSwitches) != std::string_view::npos)
        return std::nullopt;
    return StringTargetToUtf8(compoundText);
}
