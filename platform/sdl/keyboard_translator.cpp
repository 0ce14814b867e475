/*
 * Sorts key presses, releases and texts into model input, appended to the caller's vector. KeyDown
 * parks an ordinary key in m_held, and the next event takes it out: Text with the characters it
 * brought, other events through Flush without them. Both ways end in Release, which reads the
 * modifier state, so a held key must go before a later event changes that state.
 */
#include "platform/sdl/keyboard_translator.h"

#include "platform/sdl/virtual_keys.h"
#include "platform/win/messages.h"
#include "platform/text/windows1252.h"

#include <cctype>

namespace {

// One key under several names: a layout that makes it AltGr may report SDLK_MODE, and the scancode
// catches it whatever the layout calls it.
bool IsRightAlt(const SDL_Keysym& key)
{
    return key.scancode == SDL_SCANCODE_RALT || key.sym == SDLK_RALT || key.sym == SDLK_MODE;
}

bool IsModifier(UINT vk) { return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU; }

// The characters that keys produce by themselves, as the platform's keyboard
// translation gives them.
std::optional<char> OwnCharacter(UINT vk, bool control, bool alt)
{
    switch (vk) {
    case VK_RETURN: return control ? '\n' : '\r';
    case VK_BACK: return control ? '\x7F' : '\b';
    case VK_ESCAPE: return '\x1B';
    case VK_TAB:
        if (!control)
            return '\t';
        return std::nullopt;
    }
    // 'C' with Ctrl gives 'C' - 'A' + 1 = 3. With Alt down as well nothing is produced here, so
    // text that comes with the key still counts.
    if (control && !alt && vk >= 'A' && vk <= 'Z')
        return static_cast<char>(vk - 'A' + 1);
    return std::nullopt;
}

// What a key types without Shift or AltGr, when that is a printable ASCII
// character: the character of an Alt shortcut whose key typed no text.
char PlainCharacter(SDL_Keycode keycode)
{
    return keycode >= 0x20 && keycode < 0x7F ? static_cast<char>(keycode) : '\0';
}

// The single-byte characters of a UTF-8 text, one for each character; 0 for
// a character that the code page cannot hold.
std::vector<char> SingleByteCharacters(std::string_view utf8)
{
    std::vector<char> characters;
    std::size_t start = 0;
    while (start < utf8.size()) {
        std::size_t end = start + 1;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            ++end;
        const std::optional<std::string> converted = Utf8ToWindows1252(utf8.substr(start, end - start));
        // The 0 keeps its place in the list: Text can then tell a character it cannot deliver from
        // no text at all.
        characters.push_back(converted && converted->size() == 1 ? (*converted)[0] : '\0');
        start = end;
    }
    return characters;
}

bool SameLetter(char a, char b)
{
    // Case is ignored, so Shift or Caps Lock does not pass for AltGr. The casts keep bytes above
    // 0x7F from reaching tolower as negative values, which it does not accept.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

} // namespace

void KeyboardTranslator::Feed(const SDL_Event& event, std::vector<KeyInput>& out)
{
    switch (event.type) {
    case SDL_KEYDOWN: KeyDown(event.key, out); break;
    case SDL_KEYUP: KeyUp(event.key, out); break;
    case SDL_TEXTINPUT: Text(event.text.text, out); break;
    default: Flush(out); break;
    }
}

void KeyboardTranslator::Flush(std::vector<KeyInput>& out)
{
    if (!m_held)
        return;
    const HeldKey key = *m_held;
    m_held.reset();
    Release(key, key.ownCharacter.value_or('\0'), out);
}

void KeyboardTranslator::KeyDown(const SDL_KeyboardEvent& event, std::vector<KeyInput>& out)
{
    // The previous key goes first, with the modifiers as they were when it was pressed.
    Flush(out);
    if (IsRightAlt(event.keysym)) {
        if (m_rightAlt != RightAlt::Up)
            return; // repeats of a held right Alt
        if (m_leftAlt) {
            m_rightAlt = RightAlt::Alt;
            out.push_back({KeyInput::Kind::Down, VK_MENU});
        } else {
            m_rightAlt = RightAlt::Undecided;
        }
        return;
    }
    const UINT vk = VirtualKeyOf(event.keysym);
    if (IsModifier(vk)) {
        if (vk == VK_MENU)
            m_leftAlt = true;
        if (vk == VK_CONTROL)
            m_control = true;
        out.push_back({KeyInput::Kind::Down, vk});
        return;
    }
    m_held = HeldKey{vk, event.keysym.sym, OwnCharacter(vk, m_control, AltDown())};
}

void KeyboardTranslator::KeyUp(const SDL_KeyboardEvent& event, std::vector<KeyInput>& out)
{
    // A held key's Down must precede its own Up.
    Flush(out);
    if (IsRightAlt(event.keysym)) {
        switch (m_rightAlt) {
        case RightAlt::Undecided: // pressed alone: Alt alone enters the menu bar
            out.push_back({KeyInput::Kind::Down, VK_MENU});
            out.push_back({KeyInput::Kind::Up, VK_MENU});
            break;
        case RightAlt::Alt: out.push_back({KeyInput::Kind::Up, VK_MENU}); break;
        case RightAlt::AltGr:
        case RightAlt::Up: break;
        }
        m_rightAlt = RightAlt::Up;
        return;
    }
    const UINT vk = VirtualKeyOf(event.keysym);
    if (vk == VK_MENU)
        m_leftAlt = false;
    if (vk == VK_CONTROL)
        m_control = false;
    // A key without a virtual key sent no Down, only its character if it had one, so it gets no Up
    // either.
    if (vk)
        out.push_back({KeyInput::Kind::Up, vk});
}

void KeyboardTranslator::Text(std::string_view utf8, std::vector<KeyInput>& out)
{
    const std::vector<char> characters = SingleByteCharacters(utf8);
    std::size_t next = 0;
    if (m_held) {
        const HeldKey key = *m_held;
        m_held.reset();
        if (key.ownCharacter) {
            Release(key, *key.ownCharacter, out);
            return;
        }
        const char typed = characters.empty() ? '\0' : characters.front();
        if (m_rightAlt == RightAlt::Undecided) {
            // Text that differs from what the key types alone came from AltGr.
            const bool altGr = !characters.empty() && (typed == '\0' || !SameLetter(typed, PlainCharacter(key.keycode)));
            // Where AltGr with Q types @, '@' differs from 'q' and settles it as AltGr; 'q' or 'Q'
            // would settle it as Alt. The choice holds until right Alt is released.
            m_rightAlt = altGr ? RightAlt::AltGr : RightAlt::Alt;
            if (!altGr)
                out.push_back({KeyInput::Kind::Down, VK_MENU});
        }
        Release(key, typed, out);
        // The first character went with the key; the rest follow on their own.
        next = 1;
    }
    // Text without a key: composed characters and input methods.
    for (; next < characters.size(); ++next)
        if (characters[next] != '\0')
            out.push_back({KeyInput::Kind::Character, 0, characters[next]});
}

void KeyboardTranslator::Release(const HeldKey& key, char typed, std::vector<KeyInput>& out)
{
    // No text settled the question, so it counts as Alt, and its Down has to come before the
    // key's.
    if (m_rightAlt == RightAlt::Undecided) {
        m_rightAlt = RightAlt::Alt;
        out.push_back({KeyInput::Kind::Down, VK_MENU});
    }
    // Alt with F may bring no text; the keycode then supplies 'f'. With Ctrl down too the key
    // stays without a character.
    if (typed == '\0' && AltDown() && !m_control)
        typed = PlainCharacter(key.keycode);
    if (key.virtualKey == 0) {
        if (typed != '\0')
            out.push_back({KeyInput::Kind::Character, 0, typed});
        return;
    }
    out.push_back({KeyInput::Kind::Down, key.virtualKey, typed});
}
