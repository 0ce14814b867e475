// The SDL host's keyboard: SDL's key and text events as the model receives
// them, without a display.

#include "platform/sdl/focus_key_filter.h"
#include "platform/sdl/keyboard_translator.h"
#include "platform/sdl/virtual_keys.h"
#include "platform/win/messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string_view>
#include <vector>

namespace {

constexpr Uint32 kDialog = 1;
constexpr Uint32 kPopup = 2;

SDL_Event Key(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode, Uint32 window = kDialog, Uint16 mod = 0)
{
    SDL_Event e{};
    e.type = type;
    e.key.windowID = window;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = keycode;
    e.key.keysym.mod = mod;
    return e;
}
SDL_Event Down(SDL_Scancode s, SDL_Keycode k, Uint32 window = kDialog) { return Key(SDL_KEYDOWN, s, k, window); }
SDL_Event Up(SDL_Scancode s, SDL_Keycode k, Uint32 window = kDialog) { return Key(SDL_KEYUP, s, k, window); }

SDL_Event Text(std::string_view utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::memcpy(e.text.text, utf8.data(), utf8.size());
    return e;
}

SDL_Event Focus(Uint8 which, Uint32 window)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    e.window.windowID = window;
    return e;
}

SDL_Event Motion()
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    return e;
}

// Feeds a batch as the host does: every event, then a flush.
std::vector<KeyInput> Translate(const std::vector<SDL_Event>& events)
{
    KeyboardTranslator translator;
    std::vector<KeyInput> out;
    for (const SDL_Event& e : events)
        translator.Feed(e, out);
    translator.Flush(out);
    return out;
}

KeyInput KeyDown(UINT vk, char ch = 0) { return {KeyInput::Kind::Down, vk, ch}; }
KeyInput KeyUp(UINT vk) { return {KeyInput::Kind::Up, vk, 0}; }
KeyInput Character(char ch) { return {KeyInput::Kind::Character, 0, ch}; }

const SDL_Event kADown = Down(SDL_SCANCODE_A, SDLK_a);
const SDL_Event kAUp = Up(SDL_SCANCODE_A, SDLK_a);

struct TranslationCase {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<KeyInput> expected;
};

void PrintTo(const TranslationCase& c, std::ostream* os) { *os << c.name; }

class KeyboardTranslation : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(KeyboardTranslation, DeliversEachCharacterOnceWithTheKeyThatTypedIt)
{
    EXPECT_EQ(Translate(GetParam().events), GetParam().expected);
}

const char kCtrlC = 0x03;

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyboardTranslation,
    ::testing::Values(
        TranslationCase{"TextComesWithItsKey", {kADown, Text("a"), kAUp}, {KeyDown('A', 'a'), KeyUp('A')}},
        TranslationCase{"KeyWithoutTextGoesOutAtTheNextEvent",
                        {Down(SDL_SCANCODE_LEFT, SDLK_LEFT), Motion(), Up(SDL_SCANCODE_LEFT, SDLK_LEFT)},
                        {KeyDown(VK_LEFT), KeyUp(VK_LEFT)}},
        TranslationCase{"KeyWithoutTextGoesOutAtTheEndOfTheBatch", {kADown}, {KeyDown('A')}},
        TranslationCase{"EnterTabBackspaceEscapeCarryTheirOwnCharacters",
                        {Down(SDL_SCANCODE_RETURN, SDLK_RETURN), Down(SDL_SCANCODE_TAB, SDLK_TAB),
                         Down(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), Down(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)},
                        {KeyDown(VK_RETURN, '\r'), KeyDown(VK_TAB, '\t'), KeyDown(VK_BACK, '\b'),
                         KeyDown(VK_ESCAPE, '\x1B')}},
        // Should SDL also send text for such a key, it is not typed again.
        TranslationCase{"ControlWithALetterIsItsControlCodeAndNoText",
                        {Down(SDL_SCANCODE_LCTRL, SDLK_LCTRL), Down(SDL_SCANCODE_C, SDLK_c), Text("c"),
                         Up(SDL_SCANCODE_C, SDLK_c), Up(SDL_SCANCODE_LCTRL, SDLK_LCTRL)},
                        {KeyDown(VK_CONTROL), KeyDown('C', kCtrlC), KeyUp('C'), KeyUp(VK_CONTROL)}},
        TranslationCase{"AltWithALetterCarriesTheLetterEvenWithoutText",
                        {Down(SDL_SCANCODE_LALT, SDLK_LALT), Down(SDL_SCANCODE_F, SDLK_f),
                         Up(SDL_SCANCODE_F, SDLK_f), Up(SDL_SCANCODE_LALT, SDLK_LALT)},
                        {KeyDown(VK_MENU), KeyDown('F', 'f'), KeyUp('F'), KeyUp(VK_MENU)}},
        TranslationCase{"ComposedTextWithoutAKeyArrivesAlone", {Text("\xC3\xA9")}, {Character('\xE9')}},
        TranslationCase{"TextBeyondTheCodePageIsDropped",
                        {kADown, Text("\xCE\xA9"), kAUp, Text("\xE2\x82\xAC\xCE\xA9x")},
                        {KeyDown('A'), KeyUp('A'), Character('\x80'), Character('x')}},
        TranslationCase{"AnInputMethodsLongerTextFollowsTheKey",
                        {kADown, Text("abc")}, {KeyDown('A', 'a'), Character('b'), Character('c')}},
        // On a layout with AltGr the right Alt types a key's third character:
        // the model sees the character typed, without Alt.
        TranslationCase{"RightAltTypingAnotherCharacterIsAltGr",
                        {Down(SDL_SCANCODE_RALT, SDLK_RALT), Down(SDL_SCANCODE_Q, SDLK_q), Text("@"),
                         Up(SDL_SCANCODE_Q, SDLK_q), Up(SDL_SCANCODE_RALT, SDLK_RALT)},
                        {KeyDown('Q', '@'), KeyUp('Q')}},
        TranslationCase{"RightAltTypingTheKeysOwnLetterIsAlt",
                        {Down(SDL_SCANCODE_RALT, SDLK_RALT), Down(SDL_SCANCODE_F, SDLK_f), Text("f"),
                         Up(SDL_SCANCODE_F, SDLK_f), Up(SDL_SCANCODE_RALT, SDLK_RALT)},
                        {KeyDown(VK_MENU), KeyDown('F', 'f'), KeyUp('F'), KeyUp(VK_MENU)}},
        TranslationCase{"RightAltAloneIsAltAlone",
                        {Down(SDL_SCANCODE_RALT, SDLK_RALT), Up(SDL_SCANCODE_RALT, SDLK_RALT)},
                        {KeyDown(VK_MENU), KeyUp(VK_MENU)}}),
    [](const ::testing::TestParamInfo<TranslationCase>& param) { return param.param.name; });

TEST(KeyboardTranslator, AKeyHeldAcrossBatchesStillGetsTextThatComesLater)
{
    // Held keys go out at the end of a batch without text; text that comes
    // in the next batch is then typed on its own, not lost.
    KeyboardTranslator translator;
    std::vector<KeyInput> out;
    translator.Feed(kADown, out);
    translator.Flush(out);
    translator.Feed(Text("a"), out);
    translator.Flush(out);
    EXPECT_EQ(out, (std::vector<KeyInput>{KeyDown('A'), Character('a')}));
}

TEST(VirtualKeys, FollowTheLayoutForLettersAndDigitsAndThePlaceOtherwise)
{
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        Uint16 mod;
        UINT vk;
    };
    const Case cases[] = {
        {SDL_SCANCODE_Q, SDLK_a, 0, 'A'},                    // AZERTY: the key in Q's place types a
        {SDL_SCANCODE_Q, 0x0439, 0, 'Q'},                    // Cyrillic: the place names it
        {SDL_SCANCODE_2, 0xE9, 0, '2'},                      // AZERTY digit row types é
        {SDL_SCANCODE_PERIOD, SDLK_PERIOD, 0, 0xBE},         // VK_OEM_PERIOD
        {SDL_SCANCODE_EQUALS, SDLK_EQUALS, 0, 0xBB},         // VK_OEM_PLUS
        {SDL_SCANCODE_SEMICOLON, 0xF6, 0, 0xBA},             // German ö in the US ';' place: VK_OEM_1
        {SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NUM, 0x61},      // VK_NUMPAD1
        {SDL_SCANCODE_KP_1, SDLK_KP_1, 0, VK_END},
        {SDL_SCANCODE_F4, SDLK_F4, 0, VK_F4},
        {SDL_SCANCODE_F13, SDLK_F13, 0, 0},
    };
    for (const Case& c : cases) {
        SDL_Keysym key{};
        key.scancode = c.scancode;
        key.sym = c.keycode;
        key.mod = c.mod;
        EXPECT_EQ(VirtualKeyOf(key), c.vk) << SDL_GetScancodeName(c.scancode);
    }
}

// A popup that takes the focus while Alt is held, as on a display without a
// window manager, and gives it back.
TEST(FocusKeyResets, KeysHeldWhileTheFocusMovesBetweenOurWindowsStayDown)
{
    const SDL_Event alt = Down(SDL_SCANCODE_LALT, SDLK_LALT);
    const SDL_Event f = Down(SDL_SCANCODE_F, SDLK_f);
    std::vector<SDL_Event> batch = {
        // SDL releases what is down when the dialog loses the focus ...
        Up(SDL_SCANCODE_F, SDLK_f), Up(SDL_SCANCODE_LALT, SDLK_LALT), Focus(SDL_WINDOWEVENT_FOCUS_LOST, kDialog),
        // ... and presses the held modifier again for the popup ...
        Focus(SDL_WINDOWEVENT_FOCUS_GAINED, kPopup), Down(SDL_SCANCODE_LALT, SDLK_LALT, kPopup),
        // ... and once more when the focus comes back.
        Up(SDL_SCANCODE_LALT, SDLK_LALT, kPopup), Focus(SDL_WINDOWEVENT_FOCUS_LOST, kPopup),
        Focus(SDL_WINDOWEVENT_FOCUS_GAINED, kDialog), Down(SDL_SCANCODE_LALT, SDLK_LALT),
        // The user's own release of Alt.
        Up(SDL_SCANCODE_LALT, SDLK_LALT)};
    DropFocusKeyResets(batch);

    std::vector<SDL_Event> keys;
    for (const SDL_Event& e : batch)
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP)
            keys.push_back(e);
    // F did not come back: its release stands. Alt went up once, at the end.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].type, SDL_KEYUP);
    EXPECT_EQ(keys[0].key.keysym.scancode, f.key.keysym.scancode);
    EXPECT_EQ(keys[1].type, SDL_KEYUP);
    EXPECT_EQ(keys[1].key.keysym.scancode, alt.key.keysym.scancode);
}

TEST(FocusKeyResets, LeavingTheProgramReleasesTheKeys)
{
    std::vector<SDL_Event> batch = {Up(SDL_SCANCODE_LALT, SDLK_LALT), Focus(SDL_WINDOWEVENT_FOCUS_LOST, kDialog),
                                    Motion()};
    DropFocusKeyResets(batch);
    ASSERT_EQ(batch.size(), 3u);
    EXPECT_EQ(batch[0].type, SDL_KEYUP);
}

} // namespace
