// The keyboard fed as a Wayland compositor feeds it: the keymap as text in
// a file, the modifier state as the compositor's own XKB state serializes it
// after the keys it saw, evdev key codes, and repeat by the rate and delay it
// gives.

#include "platform/wayland/compositor_keyboard.h"
#include "platform/win/messages.h"
#include "tests/platform/xkb/test_keyboard.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

// A compositor with a keyboard of the given layouts: it sends its keymap,
// keeps the state of the keys it saw go down, and reports the modifiers.
class Compositor {
public:
    Compositor(const char* layouts, CompositorKeyboard& client) : m_keymap(CompileKeymap(layouts)), m_client(client)
    {
        SendKeymap();
        m_state = xkb_state_new(m_keymap.get());
    }
    ~Compositor() { xkb_state_unref(m_state); }

    void SendKeymap()
    {
        char* text = xkb_keymap_get_as_string(m_keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1);
        const std::size_t size = std::strlen(text) + 1;
        const int fd = memfd_create("keymap", MFD_CLOEXEC);
        EXPECT_EQ(write(fd, text, size), static_cast<ssize_t>(size));
        std::free(text);
        m_client.Keymap(true, fd, static_cast<std::uint32_t>(size));
    }
    void SwitchTo(const char* layouts)
    {
        xkb_state_unref(m_state);
        m_keymap = CompileKeymap(layouts);
        m_state = xkb_state_new(m_keymap.get());
        SendKeymap();
    }

    // A key goes down or up: the compositor counts it, sends it, and then
    // sends the modifiers if they changed.
    std::vector<KeyInput> Key(unsigned evdevCode, bool down)
    {
        std::vector<KeyInput> out;
        m_client.Key(evdevCode, down, out);
        const auto changed =
            xkb_state_update_key(m_state, Keycode(evdevCode), down ? XKB_KEY_DOWN : XKB_KEY_UP);
        if (changed)
            m_client.Modifiers(xkb_state_serialize_mods(m_state, XKB_STATE_MODS_DEPRESSED),
                               xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LATCHED),
                               xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LOCKED),
                               xkb_state_serialize_layout(m_state, XKB_STATE_LAYOUT_EFFECTIVE), out);
        return out;
    }
    // Holds `held` down, presses and releases `key`, lets `held` go: what the
    // model got for the key's press.
    std::vector<KeyInput> Chord(std::initializer_list<unsigned> held, unsigned key)
    {
        for (const unsigned h : held)
            Key(h, true);
        std::vector<KeyInput> pressed = Key(key, true);
        Key(key, false);
        for (const unsigned h : held)
            Key(h, false);
        return pressed;
    }

private:
    XkbKeymapHandle m_keymap;
    CompositorKeyboard& m_client;
    xkb_state* m_state = nullptr;
};

struct ChordCase {
    const char* name;
    const char* layouts;
    std::initializer_list<unsigned> held;
    unsigned key;
    std::vector<KeyInput> expected;
};

TEST(CompositorKeyboard, KeysTypeWhatTheCompositorsKeymapAndModifiersSay)
{
    const ChordCase cases[] = {
        {"us letter", "us", {}, KEY_E, {Down('E', 'e')}},
        {"us Shift", "us", {KEY_LEFTSHIFT}, KEY_E, {Down('E', 'E')}},
        {"us Ctrl+C", "us", {KEY_LEFTCTRL}, KEY_C, {Down('C', '\x03')}},
        {"de AltGr+Q", "de", {KEY_RIGHTALT}, KEY_Q, {Down('Q', '@')}},
        {"de Z where us has Y", "de", {}, KEY_Y, {Down('Z', 'z')}},
        {"ru Alt+E is the key of E", "ru", {KEY_LEFTALT}, KEY_E, {Down('E', 'e')}},
        {"ru digit", "ru", {}, KEY_1, {Down('1', '1')}},
        {"ru period key", "ru", {}, KEY_SLASH, {Down(0xBE, '.')}},
    };
    VirtualClock clock;
    for (const ChordCase& c : cases) {
        CompositorKeyboard keyboard(clock);
        Compositor compositor(c.layouts, keyboard);
        EXPECT_EQ(compositor.Chord(c.held, c.key), c.expected) << c.name;
    }
}

TEST(CompositorKeyboard, ANewKeymapTakesEffectAtOnce)
{
    VirtualClock clock;
    CompositorKeyboard keyboard(clock);
    Compositor compositor("us", keyboard);
    EXPECT_EQ(compositor.Chord({}, KEY_Y), (std::vector<KeyInput>{Down('Y', 'y')}));
    compositor.SwitchTo("de");
    EXPECT_EQ(compositor.Chord({}, KEY_Y), (std::vector<KeyInput>{Down('Z', 'z')}));
}

// The client repeats a held key after the delay, then at the rate, until it
// comes up; keys the keymap does not repeat (Shift) never do.
TEST(CompositorKeyboard, AHeldKeyRepeatsAtTheCompositorsRateAndDelay)
{
    VirtualClock clock;
    CompositorKeyboard keyboard(clock);
    Compositor compositor("us", keyboard);
    keyboard.RepeatInfo(25, 400);
    std::vector<KeyInput> out;

    EXPECT_EQ(compositor.Key(KEY_A, true), (std::vector<KeyInput>{Down('A', 'a')}));
    ASSERT_EQ(keyboard.NextRepeat(), clock.Now() + 400);
    clock.Advance(399);
    keyboard.Repeat(out);
    EXPECT_TRUE(out.empty());
    clock.Advance(1);
    keyboard.Repeat(out);
    EXPECT_EQ(out, (std::vector<KeyInput>{Down('A', 'a')}));
    EXPECT_EQ(keyboard.NextRepeat(), clock.Now() + 40);
    // Late by many periods: one repeat, not a burst.
    out.clear();
    clock.Advance(1000);
    keyboard.Repeat(out);
    keyboard.Repeat(out);
    EXPECT_EQ(out.size(), 1u);
    compositor.Key(KEY_A, false);
    EXPECT_EQ(keyboard.NextRepeat(), std::nullopt);

    compositor.Key(KEY_LEFTSHIFT, true);
    EXPECT_EQ(keyboard.NextRepeat(), std::nullopt);
    compositor.Key(KEY_LEFTSHIFT, false);

    keyboard.RepeatInfo(0, 400); // the compositor wants no repeat
    compositor.Key(KEY_A, true);
    EXPECT_EQ(keyboard.NextRepeat(), std::nullopt);
}

TEST(CompositorKeyboard, AKeymapInAnotherFormatGivesNoKeys)
{
    VirtualClock clock;
    CompositorKeyboard keyboard(clock);
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    keyboard.Keymap(false, fd, 0);
    std::vector<KeyInput> out;
    keyboard.Key(KEY_A, true, out);
    EXPECT_TRUE(out.empty());
}

} // namespace
