// Each key down and up carries the key as the desktop names it, for a
// screen reader: its keycode and keysym, the modifiers held before it, and
// what it typed or else its name.

#include "tests/platform/xkb/test_keyboard.h"

#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>

namespace {

TEST(DesktopKey, NamesTheKeyAsTheDesktopDoes)
{
    struct Case {
        const char* name;
        unsigned modifiers;
        unsigned key;
        DesktopKey expected;
    };
    const Case cases[] = {
        {"a letter", kNone, KEY_H, {Keycode(KEY_H), XKB_KEY_h, 0, "h", true}},
        {"a letter with Shift", kShift, KEY_H, {Keycode(KEY_H), XKB_KEY_H, 1, "H", true}},
        {"a letter with Ctrl", kCtrl, KEY_C, {Keycode(KEY_C), XKB_KEY_c, 4, "c", false}},
        {"the keypad without Num Lock", kNone, KEY_KP8, {Keycode(KEY_KP8), XKB_KEY_KP_Up, 0, "KP_Up", false}},
        {"the keypad with Num Lock", kNumLock, KEY_KP8, {Keycode(KEY_KP8), XKB_KEY_KP_8, 16, "8", true}},
        {"the keypad's Enter", kNone, KEY_KPENTER, {Keycode(KEY_KPENTER), XKB_KEY_KP_Enter, 0, "KP_Enter", false}},
        {"a reader's own key", kNone, KEY_INSERT, {Keycode(KEY_INSERT), XKB_KEY_Insert, 0, "Insert", false}},
        {"the space bar", kNone, KEY_SPACE, {Keycode(KEY_SPACE), XKB_KEY_space, 0, "space", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestKeyboard keyboard("us");
        const std::vector<KeyInput> down = keyboard.Press(c.modifiers, c.key);
        ASSERT_EQ(down.size(), 1u);
        EXPECT_EQ(down[0].desktop, c.expected);
        const std::vector<KeyInput> up = keyboard.Release(c.key);
        ASSERT_EQ(up.size(), 1u);
        EXPECT_EQ(up[0].desktop, c.expected);
    }
}

} // namespace
