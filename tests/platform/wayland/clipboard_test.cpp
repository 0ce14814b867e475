// A paste from another program's clipboard, played by sources of the
// test's own behind the test compositor: an honest one, one that stalls,
// one that trickles a byte at a time, one that sends without end. The paste
// waits for its data, but no longer than the limits that every back end
// keeps, and a key typed meanwhile is acted on after it, in order. Whether
// there is text to paste is known from the offer alone.

#include "platform/win/clipboard_limits.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "tests/platform/wayland/wayland_host_fixture.h"

#include <linux/input-event-codes.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using WaylandClipboardTest = WaylandHostTest;
using std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

// Whether the reader has closed its end of the pipe, after waiting up to
// `ms` for it.
bool ReaderGone(int fd, int ms)
{
    pollfd p{fd, 0, 0};
    return poll(&p, 1, ms) > 0;
}

// How a source writes its text into the pipe.
enum class Behaviour { Honest, Stalls, Trickles, Floods };

struct Case {
    const char* name;
    Behaviour behaviour;
    std::string pasted;  // what the box holds after the paste, before the key
    milliseconds within; // the longest the paste may take
};

TEST_F(WaylandClipboardTest, APasteEndsWithinTheLimitsWhateverTheSourceDoesAndAKeyTypedMeanwhileFollowsIt)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    const HWND main = OpenMainWindow();
    const std::optional<Toplevel> shown = WaitUntilShown(main);
    ASSERT_TRUE(shown);
    const HWND edit = EditBox(main);
    SetFocus(edit);

    const milliseconds slack{500};
    const Case cases[] = {
        {"an honest source", Behaviour::Honest, "12.5", slack},
        {"a source that stalls", Behaviour::Stalls, "", milliseconds(kClipboardReadSilence) + slack},
        {"a source that trickles", Behaviour::Trickles, "", milliseconds(kClipboardReadWithin) + slack},
        {"a source that sends without end", Behaviour::Floods, "", slack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowText(edit, "");
        std::vector<std::thread> sources;
        m_compositor->OfferSelection({"text/plain;charset=utf-8"}, [&](const std::string&, int fd) {
            sources.emplace_back([this, &c, fd] {
                // The user types a 7 while the paste waits.
                m_compositor->KeyboardKey(KEY_7, true);
                m_compositor->KeyboardKey(KEY_7, false);
                const std::string block(64 << 10, '1');
                switch (c.behaviour) {
                case Behaviour::Honest: EXPECT_EQ(write(fd, "12.5", 4), 4); break;
                case Behaviour::Stalls: ReaderGone(fd, 10000); break;
                case Behaviour::Trickles:
                    while (!ReaderGone(fd, 900) && write(fd, "1", 1) == 1) {
                    }
                    break;
                case Behaviour::Floods:
                    for (int i = 0; i < 1024 && write(fd, block.data(), block.size()) > 0; ++i) {
                    }
                    break;
                }
                close(fd);
            });
        });
        ASSERT_TRUE(RunUntil("the offer", [&](const RequestLog&) { return CurrentHost().ClipboardHasText(); }));

        const SteadyClock::time_point begin = SteadyClock::now();
        SendMessage(edit, WM_PASTE, 0, 0);
        const auto took = std::chrono::duration_cast<milliseconds>(SteadyClock::now() - begin);
        std::printf("%s: the paste took %lld ms\n", c.name, static_cast<long long>(took.count()));
        EXPECT_LT(took, c.within);
        EXPECT_EQ(GetWindowText(edit), c.pasted);
        EXPECT_TRUE(RunUntil("the key typed during the paste",
                             [&](const RequestLog&) { return GetWindowText(edit) == c.pasted + "7"; }));
        for (std::thread& source : sources)
            source.join();
    }
}

} // namespace
