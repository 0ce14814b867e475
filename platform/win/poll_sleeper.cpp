// The sleeper of the POSIX systems: poll(2) over descriptors.

#include "platform/win/wait_set.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

namespace {

class PollSleeper final : public Sleeper {
public:
    Woke Sleep(std::span<WaitEntry> entries, std::optional<Millis> timeout) override
    {
        m_fds.clear();
        for (const WaitEntry& e : entries) {
            const short events = static_cast<short>(((e.events & kWaitRead) ? POLLIN : 0) |
                                                    ((e.events & kWaitWrite) ? POLLOUT : 0));
            m_fds.push_back({static_cast<int>(e.source), events, 0});
        }
        const int ms = timeout ? static_cast<int>(std::clamp<Millis>(*timeout, 0, INT_MAX)) : -1;
        if (poll(m_fds.data(), m_fds.size(), ms) < 0) {
            // A signal that the program takes ends the sleep early; the
            // wait then sleeps again for what is left.
            if (errno == EINTR)
                return Woke::ByParts;
            return Woke::Lost;
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const short got = m_fds[i].revents;
            entries[i].found = ((got & POLLIN) ? kWaitRead : 0) | ((got & POLLOUT) ? kWaitWrite : 0) |
                               ((got & (POLLERR | POLLHUP | POLLNVAL)) ? kWaitClosed : 0);
        }
        return Woke::ByParts;
    }

private:
    std::vector<pollfd> m_fds; // kept, so that a sleep allocates nothing
};

} // namespace

Sleeper& SystemSleeper()
{
    // One for each thread that sleeps in it, since it keeps its descriptors.
    thread_local PollSleeper sleeper;
    return sleeper;
}
