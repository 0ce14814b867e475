#pragma once

// Dead keys and the Compose key: sequences of keys that type one character
// (dead_circumflex then e types "ê"; Compose, o, c types "©"), as the user's
// locale defines them.
//
// The locale's compose table is large: reading it costs start-up time and
// memory that most users never need. It is therefore read only when the
// first dead key or Compose key is pressed, and not at all by a program
// whose user types none.

#include "platform/xkb/xkb_handles.h"

#include <string>

// The locale whose compose table the user expects: the first of LC_ALL,
// LC_CTYPE and LANG that is set, else "C".
std::string ComposeLocaleFromEnvironment();

class ComposeSequence {
public:
    explicit ComposeSequence(std::string locale);

    struct Step {
        enum class Kind {
            NotComposing, // the key is typed as usual
            Swallowed,    // the key began, continued or cancelled a sequence
            Composed,     // the key ended a sequence, which typed `text`
        };
        Kind kind = Kind::NotComposing;
        std::string text; // UTF-8
    };

    // Takes the keysym of each key pressed for typing.
    Step Feed(xkb_keysym_t keysym);
    // Forgets a sequence under way: a shortcut or a new layout came between.
    void Cancel();
    bool TableLoaded() const { return m_table != nullptr; }

private:
    bool LoadTable();

    std::string m_locale;
    bool m_loadFailed = false;
    XkbContextHandle m_context;
    XkbComposeTableHandle m_table;
    XkbComposeStateHandle m_state;
};
