// The keys that a listener outside the program holds, each known by its
// place in the history of the input queue: input only ever joins at the
// back and leaves at the front, so the place of a message that is still
// queued is how many left before it plus where it stands now.

#include "platform/win/key_listener.h"

#include "platform/win/host.h"
#include "platform/win/window_state.h"

#include <algorithm>

void SetKeyListener(KeyListener listener, void* context)
{
    ThreadState& s = State();
    for (ThreadState::HeldKey& held : s.heldKeys)
        if (!held.deliver)
            held.deliver = true;
    s.keyListener = listener;
    s.keyListenerContext = context;
}

void ReleaseKey(std::uint64_t serial, bool deliver)
{
    auto& held = State().heldKeys;
    const auto found =
        std::find_if(held.begin(), held.end(), [serial](const ThreadState::HeldKey& k) { return k.serial == serial; });
    if (found != held.end() && !found->deliver)
        found->deliver = deliver;
}

void OfferQueuedKey(bool down, UINT virtualKey, const DesktopKey& desktop)
{
    ThreadState& s = State();
    if (!s.keyListener || s.input.empty())
        return;
    const HeardKey key{s.nextKeySerial++, down, virtualKey, desktop, CurrentHost().GetClock().Now()};
    // Held until told otherwise, even while the listener is being told: it
    // may decide at once.
    s.heldKeys.push_back({key.serial, s.inputTaken + s.input.size() - 1, std::nullopt});
    if (!s.keyListener(key, s.keyListenerContext))
        std::erase_if(s.heldKeys, [&](const ThreadState::HeldKey& k) { return k.serial == key.serial; });
}

bool InputWaitsForListener()
{
    ThreadState& s = State();
    while (!s.heldKeys.empty() && !s.input.empty() && s.heldKeys.front().position <= s.inputTaken) {
        const ThreadState::HeldKey front = s.heldKeys.front();
        if (front.position < s.inputTaken) {
            // Its message left the queue some other way.
            s.heldKeys.pop_front();
            continue;
        }
        if (!front.deliver)
            return true;
        s.heldKeys.pop_front();
        if (*front.deliver)
            return false;
        TakeInput();
    }
    return false;
}

void TakeInput()
{
    ThreadState& s = State();
    s.input.pop_front();
    ++s.inputTaken;
}
