// The X selections' deadlines and caps on the headless host's virtual
// clock, against another client that the test plays itself on a virtual
// display of the test's own. The selections wait in the host's wait, where
// each step of the script is the other client's next move: a read ends
// at the limits that every back end keeps, to the millisecond, whatever
// the owner does, and a transfer of ours whose requestor stops taking
// pieces is dropped when it goes stale; and no sleep is without a
// deadline, nor wakes for nothing.
//
// Each step of the other client ends when the server has sent what it
// caused to the selections' connection, and XCB has read it: the host's
// sleep, which only looks at the connection, finds the events that the
// move was meant to bring.

#include "platform/headless/headless_host.h"
#include "platform/x11/selection_atoms.h"
#include "platform/x11/selection_notify.h"
#include "platform/x11/x11_selections.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// How long the other client waits, on the real clock, for a request that
// the selections have sent already: far beyond what the server takes.
constexpr int kPatienceMs = 10000;

// Xvfb on a display number that it picks itself, ended by its process id.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        int number[2];
        if (pipe(number) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(number[0]);
            const std::string fd = std::to_string(number[1]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0",
                   "640x480x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(number[1]);
        pollfd wait{number[0], POLLIN, 0};
        char text[16] = {};
        if (m_pid > 0 && poll(&wait, 1, 20000) > 0 && read(number[0], text, sizeof text - 1) > 0)
            m_name = ":" + std::string(text, std::strcspn(text, "\n"));
        close(number[0]);
    }
    ~VirtualDisplay()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& Name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

// A round trip: every event that the server sent before the answer is in
// XCB's queue once it returns.
void RoundTrip(xcb_connection_t* c) { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

xcb_window_t MakeWindow(xcb_connection_t* c)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    return window;
}

// The other client: an owner of the clipboard that answers as the test
// says, or a requestor of ours.
class OtherClient {
public:
    explicit OtherClient(const std::string& display) : m_c(xcb_connect(display.c_str(), nullptr))
    {
        if (xcb_connection_has_error(m_c))
            return;
        m_window = MakeWindow(m_c);
        if (const std::optional<SelectionAtoms> atoms = SelectionAtoms::Intern(m_c))
            atoms_ = *atoms;
    }
    ~OtherClient() { xcb_disconnect(m_c); }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    bool Usable() const { return !xcb_connection_has_error(m_c) && atoms_.clipboard != XCB_ATOM_NONE; }
    const SelectionAtoms& Atoms() const { return atoms_; }

    void OwnClipboard()
    {
        xcb_set_selection_owner(m_c, m_window, atoms_.clipboard, XCB_CURRENT_TIME);
        RoundTrip(m_c);
    }

    // The next event that `wanted` takes, waited for on the real clock.
    XcbEvent Await(const std::function<bool(const xcb_generic_event_t&)>& wanted)
    {
        xcb_flush(m_c);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
        while (std::chrono::steady_clock::now() < end) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
                XcbEvent kept(event);
                if (wanted(*kept))
                    return kept;
            }
            pollfd wait{xcb_get_file_descriptor(m_c), POLLIN, 0};
            poll(&wait, 1, 100);
        }
        ADD_FAILURE() << "the other client waited in vain";
        return nullptr;
    }

    // The request that the selections sent for the clipboard.
    xcb_selection_request_event_t AwaitRequest()
    {
        xcb_selection_request_event_t request{};
        if (XcbEvent event = Await([](const xcb_generic_event_t& e) {
                return (e.response_type & 0x7F) == XCB_SELECTION_REQUEST;
            }))
            std::memcpy(&request, event.get(), sizeof request);
        return request;
    }

    // Answers `request` with a property of this type and these bytes.
    void Answer(const xcb_selection_request_event_t& request, xcb_atom_t type, std::uint8_t format,
                const std::string& bytes)
    {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, type, format,
                            static_cast<std::uint32_t>(bytes.size() / (format / 8)), bytes.data());
        SendSelectionNotify(m_c, request, request.property);
    }

    // Answers `request` in pieces, announcing `size` bytes: the pieces
    // follow each time the requestor deletes the property.
    void AnswerInPieces(const xcb_selection_request_event_t& request, std::uint32_t size)
    {
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_c, request.requestor, XCB_CW_EVENT_MASK, &events);
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, atoms_.incr, 32, 1,
                            &size);
        SendSelectionNotify(m_c, request, request.property);
    }

    // The next piece, once the requestor has taken the one before.
    void Piece(const xcb_selection_request_event_t& request, const std::string& bytes)
    {
        Await([&](const xcb_generic_event_t& e) {
            if ((e.response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(e);
            return notify.window == request.requestor && notify.atom == request.property &&
                   notify.state == XCB_PROPERTY_DELETE;
        });
        xcb_change_property(m_c, XCB_PROP_MODE_APPEND, request.requestor, request.property, atoms_.utf8String, 8,
                            static_cast<std::uint32_t>(bytes.size()), bytes.data());
    }

    // As a requestor, in three moves, each answered before the next: asks
    // for the clipboard as UTF-8; takes the answer, which announces pieces
    // and so asks for the first; takes the first, which asks for the
    // second, which it never takes.
    void Ask()
    {
        xcb_convert_selection(m_c, m_window, atoms_.clipboard, atoms_.utf8String, atoms_.transferProperty,
                              XCB_CURRENT_TIME);
    }
    void TakeAnswer()
    {
        Await([](const xcb_generic_event_t& e) { return (e.response_type & 0x7F) == XCB_SELECTION_NOTIFY; });
        TakeProperty();
    }
    void TakePiece()
    {
        Await([&](const xcb_generic_event_t& e) {
            if ((e.response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(e);
            return notify.window == m_window && notify.state == XCB_PROPERTY_NEW_VALUE;
        });
        TakeProperty();
    }

    void Sync() { RoundTrip(m_c); }

private:
    void TakeProperty()
    {
        std::free(xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 1, m_window, atoms_.transferProperty, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
            nullptr));
    }

    xcb_connection_t* m_c;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    SelectionAtoms atoms_;
};

class X11SelectionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (m_display.Name().empty())
            GTEST_SKIP() << "no Xvfb to start";
        m_c = xcb_connect(m_display.Name().c_str(), nullptr);
        ASSERT_FALSE(xcb_connection_has_error(m_c));
        m_window = MakeWindow(m_c);
        m_selections = std::make_unique<X11Selections>(m_c, m_window, m_host.Waits());
        m_other = std::make_unique<OtherClient>(m_display.Name());
        ASSERT_TRUE(m_other->Usable());
    }
    void TearDown() override
    {
        m_other.reset();
        m_selections.reset();
        if (m_c)
            xcb_disconnect(m_c);
    }

    // A step of the other client's: its move, then the events it caused,
    // read into the selections' XCB queue.
    void Then(std::function<void(OtherClient&)> move)
    {
        m_host.Then([this, move = std::move(move)] {
            move(*m_other);
            m_other->Sync();
            RoundTrip(m_c);
        });
    }

    VirtualDisplay m_display;
    HeadlessHost m_host;
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    std::unique_ptr<X11Selections> m_selections;
    std::unique_ptr<OtherClient> m_other;
};

void Ignore(XcbEvent) {}

struct ReadCase {
    const char* name;
    // The owner's moves, queued with `then`.
    std::function<void(const std::function<void(std::function<void(OtherClient&)>)>& then, HeadlessHost& host)> owner;
    std::optional<std::string> read;
    Millis took; // on the virtual clock
};

TEST_F(X11SelectionsTest, AReadEndsAtTheLimitsOnTheModelsClockWhateverTheOwnerDoes)
{
    // The request that the owner answers in its later moves.
    static xcb_selection_request_event_t request;
    const std::string piece(64 << 10, '1');
    const ReadCase cases[] = {
        {"an owner that answers at once",
         [](const auto& then, HeadlessHost&) {
             then([](OtherClient& o) { o.Answer(o.AwaitRequest(), o.Atoms().utf8String, 8, "12.5"); });
         },
         "12.5", 0},
        {"an owner that says nothing",
         [](const auto& then, HeadlessHost& host) {
             then([](OtherClient& o) { o.AwaitRequest(); });
             host.Wait(10 * kClipboardReadWithin);
         },
         std::nullopt, kClipboardReadSilence},
        {"an owner whose pieces keep within the silence",
         [](const auto& then, HeadlessHost& host) {
             then([](OtherClient& o) {
                 request = o.AwaitRequest();
                 o.AnswerInPieces(request, 4);
             });
             for (const char* bytes : {"12.5", ""}) {
                 host.Wait(kClipboardReadSilence - 100);
                 then([bytes](OtherClient& o) { o.Piece(request, bytes); });
             }
         },
         "12.5", 2 * (kClipboardReadSilence - 100)},
        {"an owner that trickles without end",
         [](const auto& then, HeadlessHost& host) {
             then([](OtherClient& o) {
                 request = o.AwaitRequest();
                 o.AnswerInPieces(request, 100);
             });
             for (int i = 0; i < 20; ++i) {
                 host.Wait(kClipboardReadSilence / 2);
                 then([](OtherClient& o) { o.Piece(request, "1"); });
             }
         },
         std::nullopt, kClipboardReadWithin},
        {"an owner that sends without end",
         [&piece](const auto& then, HeadlessHost&) {
             then([](OtherClient& o) {
                 request = o.AwaitRequest();
                 o.AnswerInPieces(request, 100);
             });
             for (int i = 0; i < 64; ++i)
                 then([&piece](OtherClient& o) { o.Piece(request, piece); });
         },
         std::nullopt, 0},
        {"an owner that announces more than a read takes",
         [](const auto& then, HeadlessHost&) {
             then([](OtherClient& o) { o.AnswerInPieces(o.AwaitRequest(), 1u << 30); });
         },
         std::nullopt, 0},
    };
    m_other->OwnClipboard();
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.owner([this](std::function<void(OtherClient&)> move) { Then(std::move(move)); }, m_host);
        const WaitSet::Counts before = m_host.Waits().GetCounts();
        const Millis start = m_host.GetClock().Now();
        EXPECT_EQ(m_selections->Read(Selection::Clipboard, XCB_CURRENT_TIME, Ignore), c.read);
        EXPECT_EQ(m_host.GetClock().Now() - start, c.took);
        EXPECT_FALSE(m_host.RanOutOfScript());
        const WaitSet::Counts& after = m_host.Waits().GetCounts();
        EXPECT_EQ(after.withoutDeadline, before.withoutDeadline);
        EXPECT_EQ(after.idle, before.idle);
        m_host.ClearScript();
    }

    // Whether there is text to paste is asked of the owner's targets, with
    // the same deadline.
    Then([](OtherClient& o) { o.AwaitRequest(); });
    m_host.Wait(10 * kClipboardReadWithin);
    const Millis start = m_host.GetClock().Now();
    EXPECT_FALSE(m_selections->HasText(Selection::Clipboard, XCB_CURRENT_TIME, Ignore));
    EXPECT_EQ(m_host.GetClock().Now() - start, kClipboardReadSilence);
}

// The selections' connection in the host's wait, as a display host has it:
// the events it brings go to the selections.
class Connection final : public WaitPart {
public:
    Connection(WaitSet& waits, xcb_connection_t* c, X11Selections& selections)
        : WaitPart(waits), m_c(c), m_selections(selections)
    {
    }
    WaitInterest Interest() override { return {xcb_get_file_descriptor(m_c), kWaitRead}; }
    void Ready(unsigned) override { Take(); }
    void Take()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
            m_selections.Handle(*event);
            std::free(event);
        }
    }

private:
    xcb_connection_t* m_c;
    X11Selections& m_selections;
};

TEST_F(X11SelectionsTest, ATransferOfOursIsDroppedWhenItsRequestorStopsTakingPieces)
{
    const std::string large(400 << 10, '7');
    ASSERT_TRUE(m_selections->Own(Selection::Clipboard, large, XCB_CURRENT_TIME));
    Connection connection(m_host.Waits(), m_c, *m_selections);
    std::optional<Millis> lastPiece;
    Then([](OtherClient& o) { o.Ask(); });
    Then([](OtherClient& o) { o.TakeAnswer(); });
    Then([](OtherClient& o) { o.TakePiece(); });
    m_host.Then([&] { lastPiece = m_host.GetClock().Now(); });
    m_host.Wait(4 * X11Selections::kStaleTransfer);
    while (m_selections->Counts().abandoned == 0 && !m_host.RanOutOfScript()) {
        connection.Take();
        m_host.WaitForInput(std::nullopt);
    }
    ASSERT_TRUE(lastPiece);
    EXPECT_EQ(m_selections->Counts().abandoned, 1u);
    EXPECT_EQ(m_host.GetClock().Now(), *lastPiece + X11Selections::kStaleTransfer);
    EXPECT_FALSE(m_selections->Transferring());
    EXPECT_EQ(m_host.Waits().GetCounts().idle, 0u);
}

} // namespace
