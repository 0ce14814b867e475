#pragma once

// Turns SDL's keyboard and text-input events into the model's key input:
// each key down carries the single-byte character it typed, and text that no
// key carried arrives on its own, so that no character is delivered twice.
//
// SDL reports a key and the text it typed as two events, key first. The
// translator therefore holds a key down until the next event shows whether
// text came with it; Flush lets a held key go once no event is left.
//
// The right Alt key is Alt on some layouts and AltGr, which types the
// third character of a key, on others. It is held back until the next key
// shows which: a key whose text differs from what the key types alone was
// typed with AltGr and reaches the model as typed text without Alt, as the
// platform delivers AltGr characters; otherwise Alt goes down first and the
// key is an Alt shortcut.

#include "platform/win/win_types.h"

#include <SDL2/SDL_events.h>

#include <optional>
#include <string_view>
#include <vector>

struct KeyInput {
    enum class Kind { Down, Up, Character };
    Kind kind = Kind::Down;
    UINT virtualKey = 0;
    char character = 0; // Down: the character the key typed, or 0

    friend bool operator==(const KeyInput&, const KeyInput&) = default;
};

class KeyboardTranslator {
public:
    // Translates SDL_KEYDOWN, SDL_KEYUP and SDL_TEXTINPUT; any other event
    // lets a held key go without text.
    void Feed(const SDL_Event& event, std::vector<KeyInput>& out);
    // Lets a held key go without text: no event is left that could carry it.
    void Flush(std::vector<KeyInput>& out);

private:
    struct HeldKey {
        UINT virtualKey = 0;
        SDL_Keycode keycode = 0;
        // A character the key produces whatever the layout (Enter, Tab,
        // Backspace, Escape, Ctrl with a letter); text with it is dropped.
        std::optional<char> ownCharacter;
    };
    enum class RightAlt { Up, Undecided, Alt, AltGr };

    void KeyDown(const SDL_KeyboardEvent& key, std::vector<KeyInput>& out);
    void KeyUp(const SDL_KeyboardEvent& key, std::vector<KeyInput>& out);
    void Text(std::string_view utf8, std::vector<KeyInput>& out);
    // Delivers a held key with the character that came with it (0: none).
    void Release(const HeldKey& key, char typed, std::vector<KeyInput>& out);
    bool AltDown() const { return m_leftAlt || m_rightAlt == RightAlt::Alt; }

    std::optional<HeldKey> m_held;
    RightAlt m_rightAlt = RightAlt::Up;
    bool m_leftAlt = false;
    bool m_control = false;
};
