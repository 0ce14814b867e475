#pragma once

#include <cctype>
#include <string_view>

// The mnemonic character of a text: the character after a single "&"
// ("&&" stands for a literal ampersand), lower-cased; 0 when there is none.
inline char MnemonicOf(std::string_view text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}
