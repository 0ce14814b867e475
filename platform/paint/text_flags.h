#pragma once

#include <cstddef>
#include <string_view>

// How a text is drawn and measured.
enum class TextFlags : unsigned {
    None = 0,
    // Shows "&" as it is instead of treating it as the mnemonic prefix.
    NoPrefix = 1,
};

constexpr TextFlags operator|(TextFlags a, TextFlags b)
{
    return static_cast<TextFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

constexpr bool HasFlag(TextFlags flags, TextFlags flag)
{
    return (static_cast<unsigned>(flags) & static_cast<unsigned>(flag)) != 0;
}

// Calls visit(character, underlined) for each character that a text shows.
// With the prefix on, "&" marks the next character as the mnemonic (it is
// drawn underlined), "&&" shows one "&", and a lone "&" at the end shows
// nothing. Drawing and measuring both walk a text through here so that they
// always agree.
template <typename Visit>
void ForEachShownChar(std::string_view text, TextFlags flags, Visit&& visit)
{
    const bool prefix = !HasFlag(flags, TextFlags::NoPrefix);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!prefix || c != '&') {
            visit(c, false);
            continue;
        }
        if (++i == text.size())
            break;
        const bool literal = text[i] == '&';
        visit(text[i], !literal);
    }
}
