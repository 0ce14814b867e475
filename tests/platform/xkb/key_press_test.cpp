// What one key press gives the model on real layouts: the virtual key, the
// character it carries, and nothing at all for keys that are no key to the
// model (AltGr, Compose).

#include "tests/platform/xkb/test_keyboard.h"

#include "platform/win/messages.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// Virtual keys that the window model has no name for.
constexpr UINT kVkPrior = 0x21;
constexpr UINT kVkNext = 0x22;
constexpr UINT kVkF1 = 0x70;
constexpr UINT kVkF12 = 0x7B;
constexpr UINT kVkNumpad1 = 0x61;
constexpr UINT kVkDecimal = 0x6E;
constexpr UINT kVkMultiply = 0x6A;
constexpr UINT kVkOem1 = 0xBA;
constexpr UINT kVkOemPlus = 0xBB;
constexpr UINT kVkOemComma = 0xBC;
constexpr UINT kVkOemMinus = 0xBD;
constexpr UINT kVkOemPeriod = 0xBE;
constexpr UINT kVkOem2 = 0xBF;
constexpr UINT kVkOem4 = 0xDB;

struct PressCase {
    const char* name;
    const char* layout;
    xkb_layout_index_t activeLayout;
    unsigned modifiers;
    unsigned key; // evdev code
    std::vector<KeyInput> expected;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class KeyPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(KeyPress, GivesTheModelTheKeyAndWhatItTyped)
{
    const PressCase& c = GetParam();
    TestKeyboard keyboard(c.layout);
    EXPECT_EQ(keyboard.Press(c.modifiers, c.key, c.activeLayout), c.expected);
}

std::string NameOf(const ::testing::TestParamInfo<PressCase>& info) { return info.param.name; }

// Letters and digits type what the layout types and are named by their
// letter or digit; a character beyond the code page is no character.
INSTANTIATE_TEST_SUITE_P(
    Typing, KeyPress,
    ::testing::Values(
        PressCase{"UsLetter", "us", 0, kNone, KEY_E, {Down('E', 'e')}},
        PressCase{"UsShiftedLetter", "us", 0, kShift, KEY_E, {Down('E', 'E')}},
        PressCase{"UsCapsLockLetter", "us", 0, kCapsLock, KEY_E, {Down('E', 'E')}},
        PressCase{"UsDigit", "us", 0, kNone, KEY_7, {Down('7', '7')}},
        PressCase{"UsPeriod", "us", 0, kNone, KEY_DOT, {Down(kVkOemPeriod, '.')}},
        PressCase{"UsSlashByItsPlace", "us", 0, kNone, KEY_SLASH, {Down(kVkOem2, '/')}},
        PressCase{"DeQwertzNamesTheKeyZ", "de", 0, kNone, KEY_Y, {Down('Z', 'z')}},
        PressCase{"DeDigit", "de", 0, kNone, KEY_3, {Down('3', '3')}},
        PressCase{"DeShiftedDigitTypesSection", "de", 0, kShift, KEY_3, {Down('3', '\xA7')}},
        PressCase{"DeCommaKeyTypesComma", "de", 0, kNone, KEY_COMMA, {Down(kVkOemComma, ',')}},
        PressCase{"DeMinusIsNamedByWhatItTypes", "de", 0, kNone, KEY_SLASH, {Down(kVkOemMinus, '-')}},
        PressCase{"DePlusIsNamedByWhatItTypes", "de", 0, kNone, KEY_RIGHTBRACE, {Down(kVkOemPlus, '+')}},
        PressCase{"DeUmlautByItsPlace", "de", 0, kNone, KEY_SEMICOLON, {Down(kVkOem1, '\xF6')}},
        PressCase{"FrAzertyNamesTheKeyA", "fr", 0, kNone, KEY_Q, {Down('A', 'a')}},
        // The digit row of AZERTY types digits only with Shift, and is
        // named by its digits either way.
        PressCase{"FrDigitRowAlone", "fr", 0, kNone, KEY_2, {Down('2', '\xE9')}},
        PressCase{"FrDigitRowWithShift", "fr", 0, kShift, KEY_2, {Down('2', '2')}},
        PressCase{"FrDigitKeyTypingMinus", "fr", 0, kNone, KEY_6, {Down('6', '-')}},
        PressCase{"FrCommaInThePlaceOfM", "fr", 0, kNone, KEY_M, {Down(kVkOemComma, ',')}},
        PressCase{"RuDigit", "ru", 0, kNone, KEY_1, {Down('1', '1')}},
        PressCase{"RuPeriodKey", "ru", 0, kNone, KEY_SLASH, {Down(kVkOemPeriod, '.')}},
        PressCase{"RuCyrillicTypesNothing", "ru", 0, kNone, KEY_E, {Down('E')}},
        PressCase{"RuCyrillicWithShiftTypesNothing", "ru", 0, kShift, KEY_C, {Down('C')}},
        PressCase{"RuKeyOfNoLatinLetterByItsPlace", "ru", 0, kNone, KEY_LEFTBRACE, {Down(kVkOem4)}},
        PressCase{"UsRuFirstLayout", "us,ru", 0, kNone, KEY_E, {Down('E', 'e')}},
        PressCase{"UsRuSecondLayout", "us,ru", 1, kNone, KEY_E, {Down('E')}},
        PressCase{"FrRuSecondLayoutNamesTheKeyAsFrDoes", "fr,ru", 1, kNone, KEY_Q, {Down('A')}},
        PressCase{"SpaceTypesASpace", "ru", 0, kNone, KEY_SPACE, {Down(VK_SPACE, ' ')}}),
    NameOf);

// Keys that are named the same on every layout, the keypad as Num Lock
// makes it, and the characters of Enter, Tab, Backspace and Escape.
INSTANTIATE_TEST_SUITE_P(
    NamedKeys, KeyPress,
    ::testing::Values(
        PressCase{"Left", "us", 0, kNone, KEY_LEFT, {Down(VK_LEFT)}},
        PressCase{"Up", "ru", 0, kNone, KEY_UP, {Down(VK_UP)}},
        PressCase{"Right", "de", 0, kNone, KEY_RIGHT, {Down(VK_RIGHT)}},
        PressCase{"Down", "fr", 0, kNone, KEY_DOWN, {Down(VK_DOWN)}},
        PressCase{"Home", "us", 0, kNone, KEY_HOME, {Down(VK_HOME)}},
        PressCase{"End", "us", 0, kShift, KEY_END, {Down(VK_END)}},
        PressCase{"PageUp", "us", 0, kNone, KEY_PAGEUP, {Down(kVkPrior)}},
        PressCase{"PageDown", "us", 0, kNone, KEY_PAGEDOWN, {Down(kVkNext)}},
        PressCase{"Insert", "us", 0, kNone, KEY_INSERT, {Down(VK_INSERT)}},
        PressCase{"DeleteTypesNothing", "us", 0, kNone, KEY_DELETE, {Down(VK_DELETE)}},
        PressCase{"F1", "us", 0, kNone, KEY_F1, {Down(kVkF1)}},
        PressCase{"F4WithAlt", "us", 0, kAlt, KEY_F4, {Down(VK_F4)}},
        PressCase{"F1WithCtrlAltIsStillF1", "us", 0, kCtrl | kAlt, KEY_F1, {Down(kVkF1)}},
        PressCase{"F10", "ru", 0, kNone, KEY_F10, {Down(VK_F10)}},
        PressCase{"F12", "us", 0, kNone, KEY_F12, {Down(kVkF12)}},
        PressCase{"Enter", "us", 0, kNone, KEY_ENTER, {Down(VK_RETURN, '\r')}},
        PressCase{"CtrlEnter", "us", 0, kCtrl, KEY_ENTER, {Down(VK_RETURN, '\n')}},
        PressCase{"KeypadEnter", "us", 0, kNone, KEY_KPENTER, {Down(VK_RETURN, '\r')}},
        PressCase{"Tab", "us", 0, kNone, KEY_TAB, {Down(VK_TAB, '\t')}},
        PressCase{"ShiftTab", "us", 0, kShift, KEY_TAB, {Down(VK_TAB, '\t')}},
        PressCase{"Backspace", "ru", 0, kNone, KEY_BACKSPACE, {Down(VK_BACK, '\b')}},
        PressCase{"Escape", "de", 0, kNone, KEY_ESC, {Down(VK_ESCAPE, '\x1B')}},
        PressCase{"LeftShift", "us", 0, kNone, KEY_LEFTSHIFT, {Down(VK_SHIFT)}},
        PressCase{"RightCtrl", "us", 0, kNone, KEY_RIGHTCTRL, {Down(VK_CONTROL)}},
        PressCase{"LeftAlt", "de", 0, kNone, KEY_LEFTALT, {Down(VK_MENU)}},
        PressCase{"LeftAltWithShift", "us", 0, kShift, KEY_LEFTALT, {Down(VK_MENU)}},
        PressCase{"KeypadDigitWithNumLock", "us", 0, kNumLock, KEY_KP1, {Down(kVkNumpad1, '1')}},
        PressCase{"KeypadDigitWithoutNumLock", "us", 0, kNone, KEY_KP1, {Down(VK_END)}},
        PressCase{"KeypadPointWithNumLock", "us", 0, kNumLock, KEY_KPDOT, {Down(kVkDecimal, '.')}},
        // The Russian keypad writes the decimal comma.
        PressCase{"RuKeypadPointWithNumLock", "ru", 0, kNumLock, KEY_KPDOT, {Down(kVkDecimal, ',')}},
        PressCase{"KeypadPointWithoutNumLock", "us", 0, kNone, KEY_KPDOT, {Down(VK_DELETE)}},
        PressCase{"KeypadMultiply", "us", 0, kNone, KEY_KPASTERISK, {Down(kVkMultiply, '*')}}),
    NameOf);

// Ctrl with a letter is its control code, and Alt makes a key a shortcut
// that carries its Latin letter; both name the key in the first Latin layout
// while a Cyrillic one types.
INSTANTIATE_TEST_SUITE_P(
    Shortcuts, KeyPress,
    ::testing::Values(
        PressCase{"UsCtrlC", "us", 0, kCtrl, KEY_C, {Down('C', '\x03')}},
        PressCase{"UsCtrlV", "us", 0, kCtrl, KEY_V, {Down('V', '\x16')}},
        PressCase{"UsCtrlX", "us", 0, kCtrl, KEY_X, {Down('X', '\x18')}},
        PressCase{"UsCtrlZ", "us", 0, kCtrl, KEY_Z, {Down('Z', '\x1A')}},
        PressCase{"UsCtrlShiftZ", "us", 0, kCtrl | kShift, KEY_Z, {Down('Z', '\x1A')}},
        PressCase{"DeCtrlZIsTheKeyThatTypesZ", "de", 0, kCtrl, KEY_Y, {Down('Z', '\x1A')}},
        PressCase{"FrCtrlAIsTheKeyThatTypesA", "fr", 0, kCtrl, KEY_Q, {Down('A', '\x01')}},
        PressCase{"RuCtrlC", "ru", 0, kCtrl, KEY_C, {Down('C', '\x03')}},
        PressCase{"RuCtrlV", "ru", 0, kCtrl, KEY_V, {Down('V', '\x16')}},
        PressCase{"RuCtrlX", "ru", 0, kCtrl, KEY_X, {Down('X', '\x18')}},
        PressCase{"RuCtrlZ", "ru", 0, kCtrl, KEY_Z, {Down('Z', '\x1A')}},
        PressCase{"UsRuCtrlCInTheCyrillicLayout", "us,ru", 1, kCtrl, KEY_C, {Down('C', '\x03')}},
        // The letters of the first Latin layout, not those of a US keyboard.
        PressCase{"DeRuCtrlZInTheCyrillicLayout", "de,ru", 1, kCtrl, KEY_Y, {Down('Z', '\x1A')}},
        PressCase{"RuDeCtrlZWithTheLatinLayoutSecond", "ru,de", 0, kCtrl, KEY_Y, {Down('Z', '\x1A')}},
        PressCase{"CtrlWithADigitCarriesNothing", "us", 0, kCtrl, KEY_1, {Down('1')}},
        PressCase{"CtrlAltIsNoControlCode", "us", 0, kCtrl | kAlt, KEY_C, {Down('C')}},
        PressCase{"UsAltE", "us", 0, kAlt, KEY_E, {Down('E', 'e')}},
        PressCase{"RuAltEIsTheKeyOfE", "ru", 0, kAlt, KEY_E, {Down('E', 'e')}},
        PressCase{"RuAltShiftE", "ru", 0, kAlt | kShift, KEY_E, {Down('E', 'e')}},
        PressCase{"UsRuAltEInTheCyrillicLayout", "us,ru", 1, kAlt, KEY_E, {Down('E', 'e')}},
        PressCase{"FrRuAltAInTheCyrillicLayout", "fr,ru", 1, kAlt, KEY_Q, {Down('A', 'a')}},
        PressCase{"DeAltZ", "de", 0, kAlt, KEY_Y, {Down('Z', 'z')}},
        PressCase{"FrAltDigitKeyTypesWhatItTypes", "fr", 0, kAlt, KEY_1, {Down('1', '&')}},
        PressCase{"RuAltDigit", "ru", 0, kAlt, KEY_1, {Down('1', '1')}},
        PressCase{"AltSpaceOpensTheSystemMenu", "us", 0, kAlt, KEY_SPACE, {Down(VK_SPACE, ' ')}}),
    NameOf);

// The right Alt: Alt where the layout makes it Alt; AltGr, which types a
// key's third character and reaches the model as that character without
// Alt; or Compose, which is no key to the model at all.
INSTANTIATE_TEST_SUITE_P(
    RightAlt, KeyPress,
    ::testing::Values(
        PressCase{"UsRightAltIsAlt", "us", 0, kNone, KEY_RIGHTALT, {Down(VK_MENU)}},
        PressCase{"RuRightAltIsAlt", "ru", 0, kNone, KEY_RIGHTALT, {Down(VK_MENU)}},
        PressCase{"DeRightAltIsAltGrAndNoKey", "de", 0, kNone, KEY_RIGHTALT, {}},
        PressCase{"DeAltGrE", "de", 0, kAltGr, KEY_E, {Down('E', '\x80')}},
        PressCase{"DeAltGrQ", "de", 0, kAltGr, KEY_Q, {Down('Q', '@')}},
        PressCase{"DeAltGrDigit", "de", 0, kAltGr, KEY_7, {Down('7', '{')}},
        // The keymap's Greek omega is beyond the code page.
        PressCase{"DeAltGrShiftQ", "de", 0, kAltGr | kShift, KEY_Q, {Down('Q')}}),
    NameOf);

TEST(ComposeOnTheRightAlt, IsNoKeyToTheModel)
{
    TestKeyboard keyboard("us", "compose:ralt");
    EXPECT_EQ(keyboard.Press(kNone, KEY_RIGHTALT), std::vector<KeyInput>{});
    EXPECT_EQ(keyboard.Release(KEY_RIGHTALT), std::vector<KeyInput>{});
}

TEST(KeyRelease, NamesTheKeyItsPressWentDownWith)
{
    // Num Lock goes off while the keypad's 1 is held: the model must see the
    // key it was told of go up, not End.
    TestKeyboard keyboard("us");
    EXPECT_EQ(keyboard.Press(kNumLock, KEY_KP1), std::vector<KeyInput>{Down(kVkNumpad1, '1')});
    keyboard.Hold(kNone);
    EXPECT_EQ(keyboard.Release(KEY_KP1), std::vector<KeyInput>{Up(kVkNumpad1)});
    // A release whose press went elsewhere (the desktop kept it, or it came
    // before the keyboard was ours) still tells the model, by the key's own
    // name: the model then knows that an Alt before it was no Alt alone.
    EXPECT_EQ(keyboard.Release(KEY_KP1), std::vector<KeyInput>{Up(VK_END)});
    EXPECT_EQ(keyboard.Release(KEY_SPACE), std::vector<KeyInput>{Up(VK_SPACE)});
    // The keys held when the keyboard leaves go with it.
    keyboard.Press(KEY_A);
    keyboard.Keyboard().Leave();
    EXPECT_EQ(keyboard.Release(KEY_A), std::vector<KeyInput>{Up('A')});
}

// Alt that only the state holds (a virtual keyboard sends the modifier
// without a key of Alt) is a pressed Alt to the model around the keys it
// goes with, and so is an Alt still held when the keyboard comes back.
TEST(StateAlt, IsAPressedAltToTheModel)
{
    TestKeyboard keyboard("us");
    EXPECT_EQ(keyboard.Hold(kAlt), std::vector<KeyInput>{}); // Alt alone, no key: nothing
    EXPECT_EQ(keyboard.Press(KEY_H), (std::vector<KeyInput>{Down(VK_MENU), Down('H', 'h')}));
    EXPECT_EQ(keyboard.Press(KEY_H), std::vector<KeyInput>{Down('H', 'h')}); // a repeat
    EXPECT_EQ(keyboard.Release(KEY_H), std::vector<KeyInput>{Up('H')});
    EXPECT_EQ(keyboard.Hold(kNone), std::vector<KeyInput>{Up(VK_MENU)});
    EXPECT_EQ(keyboard.Press(KEY_H), std::vector<KeyInput>{Down('H', 'h')});
    keyboard.Release(KEY_H);

    // A key of Alt held gives Alt by itself.
    EXPECT_EQ(keyboard.Press(KEY_LEFTALT), std::vector<KeyInput>{Down(VK_MENU)});
    keyboard.Hold(kAlt);
    EXPECT_EQ(keyboard.Press(KEY_H), std::vector<KeyInput>{Down('H', 'h')});
    keyboard.Release(KEY_H);
    // The keyboard leaves and comes back with Alt still down.
    keyboard.Keyboard().Leave();
    EXPECT_EQ(keyboard.Press(KEY_F), (std::vector<KeyInput>{Down(VK_MENU), Down('F', 'f')}));
    keyboard.Release(KEY_F);
    EXPECT_EQ(keyboard.Release(KEY_LEFTALT), std::vector<KeyInput>{Up(VK_MENU)});
    EXPECT_EQ(keyboard.Hold(kNone), std::vector<KeyInput>{});
}

TEST(KeyRepeat, EachRepeatedPressTypesAgain)
{
    TestKeyboard keyboard("de");
    const std::vector<KeyInput> expected = {Down('E', 'e')};
    EXPECT_EQ(keyboard.Press(KEY_E), expected);
    EXPECT_EQ(keyboard.Press(KEY_E), expected);
    EXPECT_EQ(keyboard.Press(KEY_E), expected);
    EXPECT_EQ(keyboard.Release(KEY_E), std::vector<KeyInput>{Up('E')});
    EXPECT_TRUE(keyboard.Keyboard().Repeats(Keycode(KEY_E)));
}

TEST(LayoutSwitch, TheServersLayoutAndANewKeymapTakeEffectAtTheNextKey)
{
    TestKeyboard keyboard("us,ru");
    EXPECT_EQ(keyboard.Press(KEY_Q), std::vector<KeyInput>{Down('Q', 'q')});
    keyboard.Hold(kNone, 1);
    EXPECT_EQ(keyboard.Press(KEY_Q), std::vector<KeyInput>{Down('Q')});
    keyboard.Hold(kNone, 0);
    EXPECT_EQ(keyboard.Press(KEY_Q), std::vector<KeyInput>{Down('Q', 'q')});

    // A keymap that comes later (the user ran setxkbmap) keeps the state the
    // server last reported until it reports another.
    keyboard.Hold(kShift);
    const XkbKeymapHandle german = CompileKeymap("de");
    keyboard.Keyboard().SetKeymap(german.get());
    EXPECT_EQ(keyboard.Press(KEY_Y), std::vector<KeyInput>{Down('Z', 'Z')});
}

TEST(MissingKeymap, NoKeyGivesInputUntilAKeymapComes)
{
    XkbKeyboard keyboard(nullptr, kTestComposeLocale);
    std::vector<KeyInput> out;
    keyboard.Key(Keycode(KEY_E), true, out);
    keyboard.Key(Keycode(KEY_E), false, out);
    EXPECT_EQ(out, std::vector<KeyInput>{});
    EXPECT_FALSE(keyboard.Repeats(Keycode(KEY_E)));

    const XkbKeymapHandle keymap = CompileKeymap("us");
    keyboard.SetKeymap(keymap.get());
    keyboard.Key(Keycode(KEY_E), true, out);
    EXPECT_EQ(out, std::vector<KeyInput>{Down('E', 'e')});
}

} // namespace
