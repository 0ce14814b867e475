#pragma once

#include "platform/win/win_types.h"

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

// The control that a label (a static text or a group box) names and hands
// its mnemonic to: the first tab stop after it among its siblings, with
// `usableOnly` the first that is also visible and enabled.
HWND GetLabelledControl(HWND label, bool usableOnly = true);
