#pragma once

// How the one wait sleeps on Windows: in Windows' own wait for handles and
// the program's messages at once, the sources of the wait's parts being
// handles (an event, a process, a pipe's). A message for the program ends
// a sleep as the host's own cause, to be dispatched by the host.

#include "platform/win/wait_set.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class MessageSleeper final : public Sleeper {
public:
    // A handle that is signalled is found ready for what its part asked
    // (kWaitRead, kWaitWrite); one that cannot be waited on any more (it
    // was closed) is found kWaitClosed. Lost only when Windows' wait itself
    // fails, or a sleep is asked for more handles than Windows waits on at
    // once (win32::kMostWaitHandles).
    Woke Sleep(std::span<WaitEntry> entries, std::optional<Millis> timeout) override;

    // While one lives, messages end no sleep: for a wait that the program
    // makes while it handles a message (a pause while another program holds
    // the clipboard), which the messages queued behind that one would
    // otherwise end at once, again and again.
    class QuietForMessages {
    public:
        explicit QuietForMessages(MessageSleeper& sleeper) : m_sleeper(sleeper), m_was(sleeper.m_messagesWake)
        {
            m_sleeper.m_messagesWake = false;
        }
        ~QuietForMessages() { m_sleeper.m_messagesWake = m_was; }
        QuietForMessages(const QuietForMessages&) = delete;
        QuietForMessages& operator=(const QuietForMessages&) = delete;

    private:
        MessageSleeper& m_sleeper;
        bool m_was;
    };

private:
    bool m_messagesWake = true;
    // Kept, so that a sleep allocates nothing: the handles waited on, and
    // the entry of each.
    std::vector<std::intptr_t> m_handles;
    std::vector<std::size_t> m_entryOf;
};
