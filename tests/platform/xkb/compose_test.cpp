// Dead keys and the Compose key: the keys of a sequence type nothing, and
// the character it composes arrives on its own when the sequence ends. The
// compose table is read only once a sequence begins.

#include "tests/platform/xkb/test_keyboard.h"

#include "platform/win/messages.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

namespace {

constexpr UINT kVkOem4 = 0xDB;
constexpr UINT kVkOem6 = 0xDD;
constexpr UINT kVkOem3 = 0xC0;
constexpr UINT kVkOemPlus = 0xBB;

struct Stroke {
    unsigned modifiers;
    unsigned key; // evdev code
    std::vector<KeyInput> expected;
};

struct SequenceCase {
    const char* name;
    const char* layout;
    const char* options;
    std::vector<Stroke> strokes;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class ComposeSequenceTyping : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(ComposeSequenceTyping, TypesTheComposedCharacterOnlyAtTheEnd)
{
    const SequenceCase& c = GetParam();
    TestKeyboard keyboard(c.layout, c.options);
    for (std::size_t i = 0; i < c.strokes.size(); ++i) {
        SCOPED_TRACE(i);
        const Stroke& stroke = c.strokes[i];
        EXPECT_EQ(keyboard.Press(stroke.modifiers, stroke.key), stroke.expected);
        keyboard.Release(stroke.key);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ComposeSequenceTyping,
    ::testing::Values(
        SequenceCase{"FrDeadCircumflex", "fr", "",
                     {{kNone, KEY_LEFTBRACE, {Down(kVkOem4)}}, {kNone, KEY_E, {Down('E'), Character('\xEA')}}}},
        SequenceCase{"DeDeadCircumflex", "de", "",
                     {{kNone, KEY_GRAVE, {Down(kVkOem3)}}, {kNone, KEY_E, {Down('E'), Character('\xEA')}}}},
        SequenceCase{"DeDeadAcute", "de", "",
                     {{kNone, KEY_EQUAL, {Down(kVkOemPlus)}}, {kNone, KEY_E, {Down('E'), Character('\xE9')}}}},
        // Shift pressed in the middle goes down as usual and leaves the
        // sequence as it was.
        SequenceCase{"FrDeadDiaeresisWithShift", "fr", "",
                     {{kShift, KEY_LEFTBRACE, {Down(kVkOem4)}},
                      {kShift, KEY_LEFTSHIFT, {Down(VK_SHIFT)}},
                      {kShift, KEY_Q, {Down('A'), Character('\xC4')}}}},
        SequenceCase{"DeAltGrDeadKey", "de", "",
                     {{kAltGr, KEY_LEFTBRACE, {Down(kVkOem4)}}, {kNone, KEY_A, {Down('A'), Character('\xE4')}}}},
        // The Compose key on the right Alt is never Alt: the menu bar does
        // not open, and the sequence is not lost to a shortcut.
        SequenceCase{"ComposeOnTheRightAlt", "us", "compose:ralt",
                     {{kNone, KEY_RIGHTALT, {}},
                      {kNone, KEY_O, {Down('O')}},
                      {kNone, KEY_C, {Down('C'), Character('\xA9')}}}},
        SequenceCase{"ComposeThenDeadKeysOwnSequence", "us", "compose:ralt",
                     {{kNone, KEY_RIGHTALT, {}},
                      {kNone, KEY_E, {Down('E')}},
                      {kNone, KEY_EQUAL, {Down(kVkOemPlus), Character('\x80')}}}},
        // A key that continues no sequence cancels it and is swallowed with
        // it; the next key types again.
        SequenceCase{"CancelledSequenceTypesNothing", "fr", "",
                     {{kNone, KEY_LEFTBRACE, {Down(kVkOem4)}},
                      {kNone, KEY_B, {Down('B')}},
                      {kNone, KEY_B, {Down('B', 'b')}}}},
        SequenceCase{"ComposedBeyondTheCodePageTypesNothing", "fr", "",
                     {{kNone, KEY_LEFTBRACE, {Down(kVkOem4)}}, {kNone, KEY_Z, {Down('W')}}}},
        // A shortcut in the middle of a sequence ends it.
        SequenceCase{"CtrlEndsASequence", "fr", "",
                     {{kNone, KEY_LEFTBRACE, {Down(kVkOem4)}},
                      {kCtrl, KEY_C, {Down('C', '\x03')}},
                      {kNone, KEY_E, {Down('E', 'e')}}}},
        SequenceCase{"DeadKeyPressedTwiceTypesItsAccent", "de", "",
                     {{kNone, KEY_RIGHTBRACE, {Down(kVkOemPlus, '+')}},
                      {kNone, KEY_GRAVE, {Down(kVkOem3)}},
                      {kNone, KEY_GRAVE, {Down(kVkOem3), Character('^')}}}}),
    [](const ::testing::TestParamInfo<SequenceCase>& param) { return param.param.name; });

TEST(ComposeTable, IsNotReadUntilASequenceBegins)
{
    struct Case {
        const char* layout;
        std::vector<std::pair<unsigned, unsigned>> presses; // modifiers, evdev code
    };
    // Typing, shortcuts and named keys on layouts with and without dead
    // keys, and a dead key pressed as an Alt shortcut.
    const Case cases[] = {
        {"us", {{kNone, KEY_E}, {kShift, KEY_1}, {kCtrl, KEY_C}, {kAlt, KEY_F}, {kNone, KEY_ENTER}, {kNone, KEY_LEFT}}},
        {"ru", {{kNone, KEY_E}, {kCtrl, KEY_V}, {kAlt, KEY_E}, {kNone, KEY_SLASH}}},
        {"fr", {{kNone, KEY_Q}, {kShift, KEY_2}, {kAlt, KEY_LEFTBRACE}}},
        {"de", {{kAltGr, KEY_E}, {kNone, KEY_SEMICOLON}, {kCtrl, KEY_GRAVE}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        TestKeyboard keyboard(c.layout);
        for (const auto& [modifiers, key] : c.presses) {
            keyboard.Press(modifiers, key);
            keyboard.Release(key);
        }
        EXPECT_FALSE(keyboard.Keyboard().ComposeLoaded());
    }

    TestKeyboard french("fr");
    french.Press(kNone, KEY_LEFTBRACE);
    EXPECT_TRUE(french.Keyboard().ComposeLoaded());
}

TEST(ComposeTable, ALocaleWithoutOneLeavesDeadKeysTypingNothing)
{
    const XkbKeymapHandle keymap = CompileKeymap("fr");
    XkbKeyboard keyboard(keymap.get(), "xx_NOWHERE.UTF-8");
    std::vector<KeyInput> out;
    keyboard.Key(Keycode(KEY_LEFTBRACE), true, out);
    keyboard.Key(Keycode(KEY_E), true, out);
    EXPECT_EQ(out, (std::vector<KeyInput>{Down(kVkOem4), Down('E', 'e')}));
    EXPECT_FALSE(keyboard.ComposeLoaded());
}

} // namespace
