#pragma once

// The keyboard as a Wayland compositor describes it, without the protocol
// around it: the keymap text it hands over in a file, the modifier and
// layout state it reports, and evdev key codes, turned into the model's key
// input. The keymap is compiled when the first key needs it. Wayland leaves
// repeating held keys to the client, at the compositor's rate and delay.

#include "platform/win/clock.h"
#include "platform/win/key_input.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class XkbKeyboard;
struct xkb_context;

class CompositorKeyboard {
public:
    explicit CompositorKeyboard(const Clock& clock);
    ~CompositorKeyboard();
    CompositorKeyboard(const CompositorKeyboard&) = delete;
    CompositorKeyboard& operator=(const CompositorKeyboard&) = delete;

    // wl_keyboard.keymap: takes the descriptor; anything but an XKB text
    // keymap is refused.
    void Keymap(bool isXkbText, int fd, std::uint32_t size);
    // wl_keyboard.modifiers; appends what the model gets (the release of an
    // Alt that only the modifiers held).
    void Modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked, std::uint32_t group,
                   std::vector<KeyInput>& out);
    // wl_keyboard.repeat_info: keys a second (0: no repeat) and the delay.
    void RepeatInfo(int rate, int delay);
    // wl_keyboard.key, with its evdev code; appends what the model gets.
    void Key(std::uint32_t evdevKey, bool down, std::vector<KeyInput>& out);
    // wl_keyboard.leave: the keys held go with the keyboard, unreleased,
    // and nothing repeats any more.
    void Leave();

    // When the held key next repeats, if one is held; and the repeat, when due.
    std::optional<Millis> NextRepeat() const;
    void Repeat(std::vector<KeyInput>& out);

private:
    struct Mask {
        std::uint32_t depressed = 0, latched = 0, locked = 0, group = 0;
    };
    bool Compile();

    const Clock& m_clock;
    int m_keymapFd = -1; // kept until the first key needs the keymap
    std::uint32_t m_keymapSize = 0;
    xkb_context* m_context = nullptr;
    std::unique_ptr<XkbKeyboard> m_xkb;
    Mask m_mask;
    int m_rate = 25;
    int m_delay = 600;
    std::uint32_t m_repeatKey = 0; // an XKB keycode, 0 for none
    Millis m_nextRepeat = 0;
};
