#pragma once

// A listener outside the program hears of each key before the program does,
// and may keep it from the program: a screen reader's own commands are keys
// that the program must never see. While the listener decides, the key
// waits in the input queue, with all input behind it, so that input keeps
// its order; everything else goes on meanwhile (posted messages, painting,
// timers, the descriptors the program watches), since a listener may ask
// the program about itself before it decides. The listener decides in its
// own time and must give up by a deadline of its own: the model waits for
// it without one.

#include "platform/win/clock.h"
#include "platform/win/win_types.h"

#include <cstdint>
#include <string>

// A key as the desktop names it, where the host can say: XKB's keycode and
// keysym, the modifiers held as X11's mask (Shift 1, Lock 2, Control 4,
// Mod1 8, Mod2 16 ...), and what the key types (UTF-8) or, for a key that
// types nothing printable, the keysym's name ("Tab", "KP_Enter").
struct DesktopKey {
    std::uint32_t keycode = 0;
    std::uint32_t keysym = 0; // 0: the host did not name the key
    std::uint32_t modifiers = 0;
    std::string text;
    bool typed = false; // `text` is what the key typed, not its name

    friend bool operator==(const DesktopKey&, const DesktopKey&) = default;
};

struct HeardKey {
    std::uint64_t serial = 0; // names the key to ReleaseKey
    bool down = false;
    UINT virtualKey = 0;
    DesktopKey desktop;
    Millis time = 0;
};

// Returns true when it holds the key, which then waits for ReleaseKey.
using KeyListener = bool (*)(const HeardKey& key, void* context);

// One listener at a time. Replacing or removing it (nullptr) lets every key
// it holds go on to the program.
void SetKeyListener(KeyListener listener, void* context);
// The listener's decision on a key that it holds: the program gets the key,
// in its place in the queue, or never sees it. May come while the listener
// is still being told of the key.
void ReleaseKey(std::uint64_t serial, bool deliver);

// ---- the queue's side (platform/win only)

// Tells the listener of the key message just queued, and holds it if the
// listener says so.
void OfferQueuedKey(bool down, UINT virtualKey, const DesktopKey& desktop);
// Whether the input at the front of the queue waits for the listener. Keys
// that the listener kept are taken from the queue on the way.
bool InputWaitsForListener();
// Takes the input at the front of the queue.
void TakeInput();
