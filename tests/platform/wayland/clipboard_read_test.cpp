// A paste's read of another program's text through its pipe, on the
// headless host's virtual clock: the test plays the other program, writing
// into the pipe as a script whose steps run whenever the read sleeps. The
// read ends at the limits that every back end keeps, to the millisecond:
// an owner that says nothing at the silence, one that trickles at the whole
// read's deadline however it keeps talking, one that floods at the cap at
// once; and it never sleeps without a deadline nor wakes for nothing.

#include "platform/headless/headless_host.h"
#include "platform/wayland/wayland_clipboard.h"
#include "platform/win/clipboard_limits.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace {

struct Case {
    const char* name;
    // Queues the other program's part on `host`; it writes into `fd`.
    std::function<void(HeadlessHost& host, int fd)> source;
    std::optional<std::string> pasted;
    Millis took; // on the virtual clock
};

void Write(int fd, const std::string& bytes) { ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

TEST(WaylandClipboardRead, EndsAtTheLimitsOnTheModelsClockWhateverTheSourceDoes)
{
    const Case cases[] = {
        {"an honest source", [](HeadlessHost& host, int fd) {
             host.Then([fd] {
                 Write(fd, "12.5");
                 close(fd);
             });
         },
         "12.5", 0},
        {"a slow source that keeps within the silence", [](HeadlessHost& host, int fd) {
             host.Wait(kClipboardReadSilence - 100);
             host.Then([fd] { Write(fd, "12"); });
             host.Wait(kClipboardReadSilence - 100);
             host.Then([fd] {
                 Write(fd, ".5");
                 close(fd);
             });
         },
         "12.5", 2 * (kClipboardReadSilence - 100)},
        {"a source that stalls", [](HeadlessHost& host, int fd) {
             host.Then([fd] { Write(fd, "1"); });
             host.Wait(10 * kClipboardReadWithin);
         },
         std::nullopt, kClipboardReadSilence},
        {"a source that trickles", [](HeadlessHost& host, int fd) {
             for (int i = 0; i < 20; ++i) {
                 host.Then([fd] { Write(fd, "1"); });
                 host.Wait(kClipboardReadSilence / 2);
             }
         },
         std::nullopt, kClipboardReadWithin},
        {"a source that sends without end", [](HeadlessHost& host, int fd) {
             fcntl(fd, F_SETFL, O_NONBLOCK);
             for (int i = 0; i < 64; ++i)
                 host.Then([fd] {
                     // As much as the pipe takes.
                     const std::string block(64 << 10, '1');
                     while (write(fd, block.data(), block.size()) > 0) {
                     }
                 });
         },
         std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost host;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        c.source(host, fds[1]);
        const Millis start = host.GetClock().Now();
        const std::optional<std::string> pasted = WaylandClipboard::ReadPipe(fds[0], host.Waits());
        EXPECT_EQ(pasted, c.pasted);
        EXPECT_EQ(host.GetClock().Now() - start, c.took);
        EXPECT_FALSE(host.RanOutOfScript());
        const WaitSet::Counts& counts = host.Waits().GetCounts();
        EXPECT_EQ(counts.withoutDeadline, 0u);
        EXPECT_EQ(counts.idle, 0u);
        host.ClearScript();
        close(fds[1]);
    }
}

} // namespace
