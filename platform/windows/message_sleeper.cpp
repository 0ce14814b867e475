#include "platform/windows/message_sleeper.h"

#include "platform/windows/win32.h"

#include <algorithm>
#include <climits>

Woke MessageSleeper::Sleep(std::span<WaitEntry> entries, std::optional<Millis> timeout)
{
    m_handles.clear();
    m_entryOf.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].found = 0;
        if (entries[i].source != kNoWaitSource && entries[i].events != 0) {
            m_handles.push_back(entries[i].source);
            m_entryOf.push_back(i);
        }
    }
    if (m_handles.size() > win32::kMostWaitHandles)
        return Woke::Lost;
    const std::optional<int> ms =
        timeout ? std::optional<int>(static_cast<int>(std::clamp<Millis>(*timeout, 0, INT_MAX))) : std::nullopt;
    const win32::WaitEnd end = win32::Wait(m_handles, ms, m_messagesWake);
    switch (end.why) {
    case win32::WaitEnd::Handle: {
        WaitEntry& entry = entries[m_entryOf[end.handle]];
        entry.found = entry.events & (kWaitRead | kWaitWrite);
        return Woke::ByParts;
    }
    case win32::WaitEnd::Message: return Woke::ByHost;
    case win32::WaitEnd::Timeout: return Woke::ByParts;
    case win32::WaitEnd::Failed:
        if (end.handle >= m_handles.size())
            return Woke::Lost;
        entries[m_entryOf[end.handle]].found = kWaitClosed;
        return Woke::ByParts;
    }
    return Woke::Lost;
}
