// The seat's keyboard as a compositor sends it: Alt that comes only in the
// modifier state, as a virtual keyboard gives it (`wtype -M alt`), is Alt to
// the window.

#include "platform/win/window.h"
#include "tests/platform/wayland/wayland_host_fixture.h"
#include "tests/platform/xkb/test_keyboard.h"

#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <string>

namespace {

using WaylandKeyboardTest = WaylandHostTest;

std::string KeymapText(xkb_keymap* keymap)
{
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    std::string copy = text ? text : "";
    std::free(text);
    return copy;
}

TEST_F(WaylandKeyboardTest, AltInTheModifierStateAloneOpensTheSystemMenuWithSpace)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    const HWND main = OpenMainWindow();
    const std::optional<Toplevel> shown = WaitUntilShown(main);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(RunUntil("a keyboard asked for",
                         [](const RequestLog& log) { return !log.Of("wl_seat", "get_keyboard").empty(); }));
    const XkbKeymapHandle keymap = CompileKeymap("us");
    const std::uint32_t alt = 1u << xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_ALT);
    m_compositor->KeyboardKeymap(KeymapText(keymap.get()));
    m_compositor->KeyboardEnter(shown->surface);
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

} // namespace
