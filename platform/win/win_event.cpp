// The hooks on the model's events, and their delivery: at once, or when
// the thread goes idle.

#include "platform/win/win_event.h"

#include "platform/win/window_state.h"

#include <algorithm>
#include <utility>

namespace {

// Both ends of the range count, so a hook set with eventMin equal to eventMax takes exactly one
// event.
bool Wants(const ThreadState::WinEventHookRecord& hook, DWORD event)
{
    return event >= hook.eventMin && event <= hook.eventMax;
}

} // namespace

HWINEVENTHOOK SetWinEventHook(DWORD eventMin, DWORD eventMax, WINEVENTPROC proc, void* context, UINT flags)
{
    if (!proc || eventMin > eventMax)
        return nullptr;
    ThreadState& s = State();
    // Ids count up from 1, so a valid handle is never null, which is the answer for a refused
    // subscription.
    const std::uintptr_t id = s.nextWinEventHook++;
    s.winEventHooks.push_back({id, eventMin, eventMax, proc, context, flags});
    return reinterpret_cast<HWINEVENTHOOK>(id);
}

BOOL UnhookWinEvent(HWINEVENTHOOK hook)
{
    const auto id = reinterpret_cast<std::uintptr_t>(hook);
    return std::erase_if(State().winEventHooks, [id](const auto& h) { return h.id == id; }) ? TRUE : FALSE;
}

void NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild)
{
    ThreadState& s = State();
    if (s.winEventHooks.empty())
        return;
    bool keep = false;
    // A hook may unhook itself or others: each is looked up again by its id.
    std::vector<std::uintptr_t> now;
    // Hooks run only after this loop, because one that subscribes or unhooks changes the vector
    // being walked.
    for (const auto& hook : s.winEventHooks) {
        if (!Wants(hook, event))
            continue;
        if (hook.flags & WINEVENT_INCONTEXT)
            now.push_back(hook.id);
        else
            keep = true;
    }
    // Kept once however many hooks want it; DeliverWinEvents picks the receivers later, from the
    // hooks that exist then.
    if (keep)
        s.keptWinEvents.push_back({event, hwnd, idObject, idChild});
    for (const std::uintptr_t id : now) {
        const auto& hooks = State().winEventHooks;
        const auto found = std::find_if(hooks.begin(), hooks.end(), [id](const auto& h) { return h.id == id; });
        if (found != hooks.end()) {
            // The hook is copied because its procedure may unhook it or add others, which would
            // leave a reference into the vector dangling.
            const auto hook = *found;
            hook.proc(hook.context, event, hwnd, idObject, idChild);
        }
    }
}

void DeliverWinEvents()
{
    ThreadState& s = State();
    if (s.keptWinEvents.empty())
        return;
    // What the hooks do may raise more events; they wait for the next idle.
    const std::vector<ThreadState::KeptWinEvent> events = std::exchange(s.keptWinEvents, {});
    for (const auto& e : events) {
        // The receivers are gathered afresh for each event, so a hook added while one event is
        // delivered can take the next.
        std::vector<ThreadState::WinEventHookRecord> hooks;
        for (const auto& hook : State().winEventHooks)
            if (!(hook.flags & WINEVENT_INCONTEXT) && Wants(hook, e.event))
                hooks.push_back(hook);
        for (const auto& hook : hooks) {
            const auto& current = State().winEventHooks;
            // An earlier receiver of this same event may have removed this hook, so its id must
            // still be listed before it is called.
            if (std::any_of(current.begin(), current.end(), [&](const auto& h) { return h.id == hook.id; }))
                hook.proc(hook.context, e.event, e.hwnd, e.idObject, e.idChild);
        }
    }
}
