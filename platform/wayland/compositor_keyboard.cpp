#include "platform/wayland/compositor_keyboard.h"

#include "platform/xkb/xkb_keyboard.h"

#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace {

// Wayland sends evdev key codes; XKB's are eight higher.
constexpr std::uint32_t kXkbKeycodeOffset = 8;

} // namespace

CompositorKeyboard::CompositorKeyboard(const Clock& clock) : m_clock(clock) {}

CompositorKeyboard::~CompositorKeyboard()
{
    m_xkb.reset();
    if (m_context)
        xkb_context_unref(m_context);
    if (m_keymapFd >= 0)
        close(m_keymapFd);
}

void CompositorKeyboard::Keymap(bool isXkbText, int fd, std::uint32_t size)
{
    if (m_keymapFd >= 0)
        close(m_keymapFd);
    // Marks that no keymap is waiting, so that a refused one does not leave a closed descriptor to
    // be used later.
    m_keymapFd = -1;
    if (!isXkbText) {
        close(fd);
        return;
    }
    m_keymapFd = fd;
    m_keymapSize = size;
    // A keyboard in use takes its new layouts at once.
    if (m_xkb)
        Compile();
}

bool CompositorKeyboard::Compile()
{
    if (m_keymapFd < 0)
        return m_xkb != nullptr;
    void* text = mmap(nullptr, m_keymapSize, PROT_READ, MAP_PRIVATE, m_keymapFd, 0);
    close(m_keymapFd);
    m_keymapFd = -1;
    if (text == MAP_FAILED)
        return m_xkb != nullptr;
    if (!m_context)
        m_context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    // The text ends with a zero byte within its size.
    xkb_keymap* keymap = m_context ? xkb_keymap_new_from_string(m_context, static_cast<const char*>(text),
                                                                XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS)
                                   : nullptr;
    munmap(text, m_keymapSize);
    if (!keymap)
        return m_xkb != nullptr;
    if (m_xkb)
        m_xkb->SetKeymap(keymap);
    else
        m_xkb = std::make_unique<XkbKeyboard>(keymap);
    xkb_keymap_unref(keymap);
    // What the state implies goes out with the next key or state.
    std::vector<KeyInput> later;
    m_xkb->UpdateMask(m_mask.depressed, m_mask.latched, m_mask.locked, 0, 0, m_mask.group, later);
    return true;
}

void CompositorKeyboard::Modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                                   std::uint32_t group, std::vector<KeyInput>& out)
{
    m_mask = {depressed, latched, locked, group};
    if (m_xkb)
        m_xkb->UpdateMask(depressed, latched, locked, 0, 0, group, out);
}

void CompositorKeyboard::Leave()
{
    m_repeatKey = 0;
    if (m_xkb)
        m_xkb->Leave();
}

void CompositorKeyboard::RepeatInfo(int rate, int delay)
{
    m_rate = std::max(0, rate);
    m_delay = std::max(0, delay);
}

void CompositorKeyboard::Key(std::uint32_t evdevKey, bool down, std::vector<KeyInput>& out)
{
    if (!m_xkb && !Compile())
        return;
    const std::uint32_t keycode = evdevKey + kXkbKeycodeOffset;
    m_xkb->Key(keycode, down, out);
    if (down && m_rate > 0 && m_xkb->Repeats(keycode)) {
        m_repeatKey = keycode;
        // At the initial rate of 25 and delay of 600, a key pressed at 1000 first repeats at 1600
        // and then every 1000 / 25 = 40. Releasing some other key takes neither branch and leaves
        // the repeat running.
        m_nextRepeat = m_clock.Now() + m_delay;
    } else if (down || keycode == m_repeatKey) {
        // A key that does not repeat ends the repeat of another, as its
        // own release does.
        m_repeatKey = 0;
    }
}

std::optional<Millis> CompositorKeyboard::NextRepeat() const
{
    return m_repeatKey ? std::optional<Millis>(m_nextRepeat) : std::nullopt;
}

void CompositorKeyboard::Repeat(std::vector<KeyInput>& out)
{
    const Millis now = m_clock.Now();
    if (!m_repeatKey || !m_xkb || now < m_nextRepeat)
        return;
    m_xkb->Key(m_repeatKey, true, out);
    // Missed repeats (a busy moment) are not made up: one a period at most.
    const Millis period = std::max(1, 1000 / m_rate);
    // Counted from the time it was due, so that small delays do not add up: with a period of 40, a
    // repeat due at 1600 and sent at 1610 is followed by 1640. Sent at 1700, it finds 1640 already
    // past and goes on at 1740.
    m_nextRepeat += period;
    if (m_nextRepeat <= now)
        m_nextRepeat = now + period;
}
