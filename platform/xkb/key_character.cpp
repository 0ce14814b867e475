/*
 * Works out the single byte a key down carries. KeyDownCharacter tries its rules in order and the
 * first that applies wins: the key's own control character, then Ctrl, then Alt, then what the
 * layout typed.
 */
#include "platform/xkb/key_character.h"

#include "platform/text/windows1252.h"
#include "platform/win/messages.h"

#include <cctype>
#include <optional>

namespace {

bool IsLetter(UINT vk) { return vk >= 'A' && vk <= 'Z'; }
bool IsDigit(UINT vk) { return vk >= '0' && vk <= '9'; }

std::optional<char> OwnCharacter(UINT vk, bool control)
{
    switch (vk) {
    case VK_RETURN: return control ? '\n' : '\r';
    case VK_BACK: return control ? '\x7F' : '\b';
    case VK_ESCAPE: return '\x1B';
    case VK_TAB:
        if (!control)
            return '\t';
        // Ctrl+Tab has no character of its own; it falls to the Ctrl rule, which gives 0.
        return std::nullopt;
    }
    return std::nullopt;
}

char LowerCase(UINT vk) { return static_cast<char>(std::tolower(static_cast<int>(vk))); }

char ShortcutCharacter(UINT vk, char typed)
{
    // On a Cyrillic layout Alt+F carries 'f'. Where the layout typed the same letter, it stands
    // with its case, so 'F' stays 'F'.
    if (IsLetter(vk) && LowerCase(vk) != std::tolower(static_cast<unsigned char>(typed)))
        return LowerCase(vk);
    if (typed == '\0' && IsDigit(vk))
        return static_cast<char>(vk);
    return typed;
}

} // namespace

char CodePageCharacter(char32_t typed)
{
    if (typed < 0x20 || (typed >= 0x7F && typed < 0xA0))
        return '\0';
    const std::optional<unsigned char> byte = UnicodeToWindows1252(typed);
    return byte ? static_cast<char>(*byte) : '\0';
}

char KeyDownCharacter(UINT vk, char typed, bool control, bool alt)
{
    if (const std::optional<char> own = OwnCharacter(vk, control))
        return *own;
    if (control)
        return !alt && IsLetter(vk) ? static_cast<char>(vk - 'A' + 1) : '\0';
    if (alt)
        return ShortcutCharacter(vk, typed);
    return typed;
}
