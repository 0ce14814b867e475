// The seat's keyboard as a compositor sends it: Alt that comes only in the
// modifier state, as a virtual keyboard gives it (`wtype -M alt`), is Alt to
// the window; a held key repeats from the host's wait until it is up.

#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/platform/wayland/wayland_host_fixture.h"
#include "tests/platform/xkb/test_keyboard.h"

#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <string>

namespace {

std::string KeymapText(xkb_keymap* keymap)
{
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    std::string copy = text ? text : "";
    std::free(text);
    return copy;
}

class WaylandKeyboardTest : public WaylandHostTest {
protected:
    // The main window shown, with the compositor's US keyboard on it.
    void OpenWithKeyboard()
    {
        ASSERT_NO_FATAL_FAILURE(Connect());
        m_main = OpenMainWindow();
        const std::optional<Toplevel> shown = WaitUntilShown(m_main);
        ASSERT_TRUE(shown);
        ASSERT_TRUE(RunUntil("a keyboard asked for",
                             [](const RequestLog& log) { return !log.Of("wl_seat", "get_keyboard").empty(); }));
        m_keymap = CompileKeymap("us");
        m_compositor->KeyboardKeymap(KeymapText(m_keymap.get()));
        m_compositor->KeyboardEnter(shown->surface);
    }

    HWND m_main = nullptr;
    XkbKeymapHandle m_keymap;
};

TEST_F(WaylandKeyboardTest, AltInTheModifierStateAloneOpensTheSystemMenuWithSpace)
{
    ASSERT_NO_FATAL_FAILURE(OpenWithKeyboard());
    const HWND main = m_main;
    const std::uint32_t alt = 1u << xkb_keymap_mod_get_index(m_keymap.get(), XKB_MOD_NAME_ALT);
    m_compositor->KeyboardModifiers(alt, 0, 0, 0);
    m_compositor->KeyboardKey(KEY_SPACE, true);
    m_compositor->KeyboardKey(KEY_SPACE, false);
    // The system menu runs its own loop: it ends with Escape.
    Then("the system menu", [](const RequestLog& log) { return !log.Of("xdg_surface", "get_popup").empty(); },
         [this] {
             m_compositor->KeyboardModifiers(0, 0, 0, 0);
             m_compositor->KeyboardKey(KEY_ESC, true);
             m_compositor->KeyboardKey(KEY_ESC, false);
         });
    // Until Escape comes, the menu's loop waits for it.
    Then("Escape", [](const RequestLog&) { return false; }, [] {});
    EXPECT_TRUE(RunUntil("the system menu opened and closed",
                         [](const RequestLog& log) { return !log.Of("xdg_popup", "destroy").empty(); }));
    EXPECT_EQ(GetActiveWindow(), main);
}

TEST_F(WaylandKeyboardTest, AHeldKeyRepeatsFromTheWaitUntilItIsUp)
{
    ASSERT_NO_FATAL_FAILURE(OpenWithKeyboard());
    const HWND main = m_main;
    const HWND edit = EditBox(main);
    SetFocus(edit);
    SetWindowText(edit, "");
    m_compositor->KeyboardKey(KEY_7, true);
    // The repeat comes after the compositor's delay, at its rate (the
    // protocol's defaults here: 600 ms, then 25 a second).
    EXPECT_TRUE(RunUntil("the key repeated", [&](const RequestLog&) { return GetWindowText(edit).size() >= 3; }));
    m_compositor->KeyboardKey(KEY_7, false);
    const std::string typed = GetWindowText(edit);
    EXPECT_EQ(typed.find_first_not_of('7'), std::string::npos) << typed;
    // Up: no more repeats, though the host sleeps on; nothing woke it for
    // nothing meanwhile.
    m_compositor->KeyboardKey(KEY_8, true);
    m_compositor->KeyboardKey(KEY_8, false);
    EXPECT_TRUE(RunUntil("another key", [&](const RequestLog&) { return GetWindowText(edit) == typed + "8"; }));
    const Millis quiet = CurrentHost().GetClock().Now() + 300;
    SetTimer(main, 1, 300, nullptr);
    EXPECT_TRUE(RunUntil("a while", [&](const RequestLog&) { return CurrentHost().GetClock().Now() >= quiet; }));
    KillTimer(main, 1);
    EXPECT_EQ(GetWindowText(edit), typed + "8");
    EXPECT_EQ(CurrentHost().Waits().GetCounts().idle, 0u);
}

} // namespace
