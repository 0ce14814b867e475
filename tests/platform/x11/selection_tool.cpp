// A driver for the X selections on a real display, for the end-to-end
// tests. Each mode plays one part against other clients:
//
//   selection_tool own clipboard|primary FILE
//       owns the selection with the file's text and serves it until another
//       client takes the selection (or the tool is killed); prints "owned"
//       once it owns, and each change of its transfer counts on stderr
//   selection_tool read clipboard|primary
//       prints the selection's text; exit status 1 when there is none; and
//       on stderr the most memory the tool held ("peak memory: N kB")
//   selection_tool has-text clipboard|primary
//       prints "text" when the selection offers text, else "no text"
//   selection_tool handover FILE
//       owns the clipboard, hands it to a clipboard manager and exits: 0 when
//       the manager saved it, 3 when none did
//   selection_tool manager
//       a small clipboard manager: owns CLIPBOARD_MANAGER, and on
//       SAVE_TARGETS fetches the clipboard's targets and text, then owns the
//       clipboard itself and serves it; prints "managing" once it runs
//   selection_tool silent-owner
//       owns the clipboard and never answers anything
//   selection_tool multiple
//       asks for the clipboard as MULTIPLE with UTF8_STRING, STRING and a
//       target that no text has, and prints one line for each: the target
//       and what it gave (STRING's bytes as they came), or "refused"
//   selection_tool early
//       asks for the clipboard as UTF8_STRING with a time a little before
//       its owner took it, as a client with a lagging clock does; prints
//       "served" or "refused"
//   selection_tool stall
//       asks for the clipboard as UTF8_STRING, takes the first piece of an
//       answer in pieces and reads no more; prints "stalled" then

#include "platform/x11/selection_atoms.h"
#include "platform/x11/selection_notify.h"
#include "platform/x11/x11_selections.h"

#include <poll.h>
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using SteadyClock = std::chrono::steady_clock;

// XCB names the predefined atoms in an enumeration; this is the atom.
constexpr xcb_atom_t kNoAtom = XCB_ATOM_NONE;

// The connection in the tool's wait: it wakes the wait when the server
// has sent something, which the tool's loop then takes.
class ConnectionPart final : public WaitPart {
public:
    ConnectionPart(WaitSet& waits, xcb_connection_t* connection) : WaitPart(waits), m_connection(connection) {}
    WaitInterest Interest() override { return {xcb_get_file_descriptor(m_connection), kWaitRead}; }
    void Ready(unsigned) override {}

private:
    xcb_connection_t* m_connection;
};

// A connection with a window of the tool's own that nobody sees, and the
// selections on it, in a wait of the tool's own on the real clock.
struct Session {
    RealClock clock;
    WaitSet waits{clock, SystemSleeper()};
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = XCB_WINDOW_NONE;
    xcb_window_t root = XCB_WINDOW_NONE;
    std::unique_ptr<ConnectionPart> connectionPart;
    std::unique_ptr<X11Selections> selections;
    SelectionAtoms atoms;

    Session()
    {
        connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        root = screen->root;
        window = xcb_generate_id(connection);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &mask);
        if (const std::optional<SelectionAtoms> interned = SelectionAtoms::Intern(connection))
            atoms = *interned;
        connectionPart = std::make_unique<ConnectionPart>(waits, connection);
        selections = std::make_unique<X11Selections>(connection, window, waits);
    }
    ~Session()
    {
        selections.reset();
        connectionPart.reset();
        xcb_disconnect(connection);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool Usable() const { return !xcb_connection_has_error(connection) && atoms.clipboard != XCB_ATOM_NONE; }
};


void Ignore(XcbEvent) {}

// The server's time, asked again while a busy server keeps it: the tool's
// part in a test is to ask and answer, not to give up on a slow machine.
std::optional<xcb_timestamp_t> ServerTime(Session& s)
{
    for (int attempt = 0; attempt < 10; ++attempt)
        if (const std::optional<xcb_timestamp_t> time = s.selections->ServerTime(Ignore))
            return time;
    std::fprintf(stderr, "the server did not tell its time\n");
    return std::nullopt;
}

std::optional<Selection> SelectionNamed(std::string_view name)
{
    if (name == "clipboard")
        return Selection::Clipboard;
    if (name == "primary")
        return Selection::Primary;
    return std::nullopt;
}

std::optional<std::string> ReadFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void Say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Waits for the next event until `deadline`, without spinning.
XcbEvent NextEvent(xcb_connection_t* connection, SteadyClock::time_point deadline)
{
    xcb_flush(connection);
    for (;;) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection))
            return XcbEvent(event);
        const SteadyClock::duration left = deadline - SteadyClock::now();
        if (xcb_connection_has_error(connection) || left <= SteadyClock::duration::zero())
            return nullptr;
        pollfd wait{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&wait, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
    }
}

// The loop a host runs: events go to the selections first, the rest to
// `unclaimed`; events that a wait inside the selections handed back (in
// `queue`) come before new ones; and the wait, where the selections are a
// part, ends at their next deadline, so that stale transfers are dropped.
void Pump(Session& s, std::deque<XcbEvent>& queue, const std::function<bool()>& done,
          const std::function<void(XcbEvent)>& unclaimed)
{
    while (!done()) {
        XcbEvent event;
        if (!queue.empty()) {
            event = std::move(queue.front());
            queue.pop_front();
        } else {
            event.reset(xcb_poll_for_event(s.connection));
        }
        if (event) {
            if (!s.selections->Handle(*event))
                unclaimed(std::move(event));
            continue;
        }
        if (xcb_connection_has_error(s.connection))
            return;
        xcb_flush(s.connection);
        if (s.waits.Sleep(std::nullopt))
            s.waits.Dispatch();
    }
}

// Prints each change of the transfer counts, for the tests to wait for.
class CountReporter {
public:
    explicit CountReporter(const X11Selections& selections) : m_selections(selections) {}
    void Report()
    {
        const X11Selections::TransferCounts& now = m_selections.Counts();
        if (now.sentInPieces != m_last.sentInPieces)
            std::fprintf(stderr, "sent in pieces: %u\n", now.sentInPieces);
        if (now.abandoned != m_last.abandoned)
            std::fprintf(stderr, "abandoned: %u\n", now.abandoned);
        m_last = now;
    }

private:
    const X11Selections& m_selections;
    X11Selections::TransferCounts m_last;
};

// Takes the selection with the file's text and says "owned"; otherwise
// the status to exit with.
std::optional<int> Claim(Session& s, Selection selection, const char* path)
{
    const std::optional<std::string> text = ReadFile(path);
    if (!text || !s.Usable())
        return 2;
    const std::optional<xcb_timestamp_t> time = ServerTime(s);
    if (!time || !s.selections->Own(selection, *text, *time)) {
        std::fprintf(stderr, "could not own the selection\n");
        return 1;
    }
    Say("owned");
    return std::nullopt;
}

int Own(Selection selection, const char* path)
{
    Session s;
    if (const std::optional<int> failed = Claim(s, selection, path))
        return *failed;
    // Like any owner, it finishes the transfers under way after it has
    // lost the selection.
    std::deque<XcbEvent> queue;
    CountReporter reporter(*s.selections);
    Pump(
        s, queue,
        [&] {
            reporter.Report();
            return !s.selections->Owns(selection) && !s.selections->Transferring();
        },
        Ignore);
    return 0;
}

int Read(Selection selection)
{
    Session s;
    if (!s.Usable())
        return 2;
    const std::optional<xcb_timestamp_t> time = ServerTime(s);
    if (!time)
        return 2;
    const std::optional<std::string> text = s.selections->Read(selection, *time, Ignore);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "peak memory: %ld kB\n", usage.ru_maxrss);
    if (!text)
        return 1;
    std::fwrite(text->data(), 1, text->size(), stdout);
    if (s.selections->Counts().receivedInPieces > 0)
        std::fprintf(stderr, "received in pieces\n");
    return 0;
}

int HasText(Selection selection)
{
    Session s;
    if (!s.Usable())
        return 2;
    const std::optional<xcb_timestamp_t> time = ServerTime(s);
    if (!time)
        return 2;
    Say(s.selections->HasText(selection, *time, Ignore) ? "text" : "no text");
    return 0;
}

int HandOver(const char* path)
{
    Session s;
    if (const std::optional<int> failed = Claim(s, Selection::Clipboard, path))
        return *failed;
    if (!s.selections->HandOver(Ignore)) {
        std::fprintf(stderr, "no clipboard manager saved the clipboard\n");
        return 3;
    }
    std::fprintf(stderr, "handed over\n");
    return 0;
}

xcb_atom_t Intern(xcb_connection_t* connection, std::string_view name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data());
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : kNoAtom;
    std::free(reply);
    return atom;
}

bool Owned(Session& s, xcb_atom_t selection)
{
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(s.connection, xcb_get_selection_owner(s.connection, selection), nullptr);
    const bool owned = reply && reply->owner == s.window;
    std::free(reply);
    return owned;
}

// The clipboard manager's side of a hand-over: the targets named in the
// request's property, or else those the clipboard offers; then the text,
// and the clipboard taken over with it.
bool SaveClipboard(Session& s, const xcb_selection_request_event_t& request, const EventSink& keep)
{
    std::optional<std::vector<xcb_atom_t>> targets;
    xcb_get_property_reply_t* named = xcb_get_property_reply(
        s.connection,
        xcb_get_property(s.connection, 0, request.requestor, request.property, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (named && named->type == XCB_ATOM_ATOM && named->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(named));
        targets.emplace(atoms, atoms + xcb_get_property_value_length(named) / 4);
    }
    std::free(named);
    if (!targets)
        targets = s.selections->ReadTargets(Selection::Clipboard, request.time, keep);
    if (!targets)
        return false;
    const bool hasText = std::any_of(targets->begin(), targets->end(), [&](xcb_atom_t t) {
        return t == s.atoms.utf8String || t == XCB_ATOM_STRING || t == s.atoms.text;
    });
    if (!hasText)
        return false;
    const std::optional<std::string> text = s.selections->Read(Selection::Clipboard, request.time, keep);
    if (!text)
        return false;
    const std::optional<xcb_timestamp_t> now = s.selections->ServerTime(keep);
    if (!now || !s.selections->Own(Selection::Clipboard, *text, *now))
        return false;
    std::fprintf(stderr, "saved %zu bytes\n", text->size());
    return true;
}

int Manager()
{
    Session s;
    if (!s.Usable())
        return 2;
    const xcb_atom_t nullType = Intern(s.connection, "NULL");
    const xcb_atom_t managerType = Intern(s.connection, "MANAGER");
    const std::optional<xcb_timestamp_t> since = ServerTime(s);
    if (!since)
        return 2;
    xcb_set_selection_owner(s.connection, s.window, s.atoms.clipboardManager, *since);
    if (!Owned(s, s.atoms.clipboardManager)) {
        std::fprintf(stderr, "another clipboard manager runs\n");
        return 1;
    }
    // A manager announces itself to the clients that wait for one.
    xcb_client_message_event_t announce{};
    announce.response_type = XCB_CLIENT_MESSAGE;
    announce.format = 32;
    announce.window = s.root;
    announce.type = managerType;
    announce.data.data32[0] = *since;
    announce.data.data32[1] = s.atoms.clipboardManager;
    announce.data.data32[2] = s.window;
    xcb_send_event(s.connection, 0, s.root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&announce));
    Say("managing");

    std::deque<XcbEvent> queue;
    const EventSink keep = [&queue](XcbEvent event) { queue.push_back(std::move(event)); };
    bool managing = true;
    const auto unclaimed = [&](XcbEvent event) {
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_SELECTION_CLEAR) {
            const auto* clear = reinterpret_cast<const xcb_selection_clear_event_t*>(event.get());
            if (clear->selection == s.atoms.clipboardManager)
                managing = false;
            return;
        }
        if (type != XCB_SELECTION_REQUEST)
            return;
        const auto request = *reinterpret_cast<const xcb_selection_request_event_t*>(event.get());
        if (request.selection != s.atoms.clipboardManager)
            return;
        const xcb_atom_t property = request.property != XCB_ATOM_NONE ? request.property : request.target;
        bool converted = true;
        if (request.target == s.atoms.targets) {
            const std::array<xcb_atom_t, 3> targets = {s.atoms.targets, s.atoms.timestamp, s.atoms.saveTargets};
            xcb_change_property(s.connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                                targets.size(), targets.data());
        } else if (request.target == s.atoms.timestamp) {
            xcb_change_property(s.connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_INTEGER,
                                32, 1, &*since);
        } else if (request.target == s.atoms.saveTargets && request.property != XCB_ATOM_NONE) {
            // A target with a side effect answers with an empty property of
            // type NULL, and only once the effect has taken place.
            converted = SaveClipboard(s, request, keep);
            if (converted)
                xcb_change_property(s.connection, XCB_PROP_MODE_REPLACE, request.requestor, property, nullType, 32,
                                    0, nullptr);
        } else {
            converted = false;
        }
        SendSelectionNotify(s.connection, request, converted ? property : kNoAtom);
        xcb_flush(s.connection);
    };
    Pump(s, queue, [&] { return !managing; }, unclaimed);
    return 0;
}

int SilentOwner()
{
    Session s;
    if (!s.Usable())
        return 2;
    const std::optional<xcb_timestamp_t> time = ServerTime(s);
    if (!time)
        return 2;
    xcb_set_selection_owner(s.connection, s.window, s.atoms.clipboard, *time);
    if (!Owned(s, s.atoms.clipboard))
        return 1;
    Say("owned");
    // Every event, requests included, is read and dropped, in a wait that
    // sleeps until the next one.
    while (XcbEvent event{xcb_wait_for_event(s.connection)}) {
    }
    return 0;
}

int Stall()
{
    Session s;
    if (!s.Usable())
        return 2;
    const std::optional<xcb_timestamp_t> time = ServerTime(s);
    if (!time)
        return 2;
    const xcb_atom_t property = s.atoms.transferProperty;
    xcb_convert_selection(s.connection, s.window, s.atoms.clipboard, s.atoms.utf8String, property, *time);
    const SteadyClock::time_point deadline = SteadyClock::now() + std::chrono::seconds(10);
    bool announced = false;
    while (XcbEvent event = NextEvent(s.connection, deadline)) {
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_SELECTION_NOTIFY && !announced) {
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
            if (notify->property == XCB_ATOM_NONE)
                return 1;
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                s.connection, xcb_get_property(s.connection, 1, s.window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1),
                nullptr);
            const bool inPieces = reply && reply->type == s.atoms.incr;
            std::free(reply);
            if (!inPieces) {
                std::fprintf(stderr, "the answer came whole\n");
                return 1;
            }
            announced = true;
        } else if (type == XCB_PROPERTY_NOTIFY && announced) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if (notify->atom == property && notify->state == XCB_PROPERTY_NEW_VALUE) {
                // The first piece is there; it is never taken.
                Say("stalled");
                while (XcbEvent ignored{xcb_wait_for_event(s.connection)}) {
                }
                return 0;
            }
        }
    }
    std::fprintf(stderr, "no first piece within the deadline\n");
    return 1;
}

// Waits until `deadline` for the SelectionNotify that answers a request of
// this window, and gives its property (none: refused); nothing at the
// deadline.
std::optional<xcb_atom_t> AwaitAnswer(Session& s, SteadyClock::time_point deadline)
{
    while (XcbEvent event = NextEvent(s.connection, deadline)) {
        if ((event->response_type & 0x7F) == XCB_SELECTION_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
            if (notify->requestor == s.window)
                return notify->property;
        }
    }
    return std::nullopt;
}

std::optional<std::string> TakeText(Session& s, xcb_atom_t property)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        s.connection,
        xcb_get_property(s.connection, 1, s.window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16), nullptr);
    std::optional<std::string> text;
    if (reply && reply->type != XCB_ATOM_NONE && reply->format == 8)
        text.emplace(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return text;
}

// Asks for the clipboard's time of ownership (TIMESTAMP), then for its
// text with a time a few milliseconds before it, as a client whose clock
// lags the owner's does; prints "served" or "refused".
int EarlyRequest()
{
    Session s;
    if (!s.Usable())
        return 2;
    const xcb_atom_t property = s.atoms.transferProperty;
    xcb_convert_selection(s.connection, s.window, s.atoms.clipboard, Intern(s.connection, "TIMESTAMP"), property,
                          XCB_CURRENT_TIME);
    const std::optional<xcb_atom_t> stamped = AwaitAnswer(s, SteadyClock::now() + std::chrono::seconds(5));
    xcb_get_property_reply_t* reply =
        stamped && *stamped != XCB_ATOM_NONE
            ? xcb_get_property_reply(
                  s.connection, xcb_get_property(s.connection, 1, s.window, property, XCB_ATOM_INTEGER, 0, 1), nullptr)
            : nullptr;
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply) != 4) {
        std::free(reply);
        std::fprintf(stderr, "no time of ownership\n");
        return 2;
    }
    const xcb_timestamp_t since = *static_cast<const xcb_timestamp_t*>(xcb_get_property_value(reply));
    std::free(reply);
    xcb_convert_selection(s.connection, s.window, s.atoms.clipboard, s.atoms.utf8String, property, since - 3);
    const std::optional<xcb_atom_t> answer = AwaitAnswer(s, SteadyClock::now() + std::chrono::seconds(5));
    Say(answer && *answer != XCB_ATOM_NONE ? "served" : "refused");
    return 0;
}

int Multiple()
{
    Session s;
    if (!s.Usable())
        return 2;
    const std::optional<xcb_timestamp_t> time = ServerTime(s);
    if (!time)
        return 2;
    struct Part {
        const char* target;
        const char* property;
    };
    constexpr Part kParts[] = {
        {"UTF8_STRING", "_QUANTARO_PART_1"},
        {"STRING", "_QUANTARO_PART_2"},
        {"image/png", "_QUANTARO_PART_3"},
    };
    std::vector<xcb_atom_t> pairs;
    for (const Part& part : kParts) {
        pairs.push_back(Intern(s.connection, part.target));
        pairs.push_back(Intern(s.connection, part.property));
    }
    const xcb_atom_t property = s.atoms.transferProperty;
    xcb_change_property(s.connection, XCB_PROP_MODE_REPLACE, s.window, property, s.atoms.atomPair, 32,
                        static_cast<uint32_t>(pairs.size()), pairs.data());
    xcb_convert_selection(s.connection, s.window, s.atoms.clipboard, s.atoms.multiple, property, *time);
    const std::optional<xcb_atom_t> answer = AwaitAnswer(s, SteadyClock::now() + std::chrono::seconds(5));
    if (!answer || *answer == XCB_ATOM_NONE) {
        std::fprintf(stderr, "MULTIPLE was refused\n");
        return 1;
    }
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        s.connection, xcb_get_property(s.connection, 1, s.window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
        nullptr);
    std::vector<xcb_atom_t> answered;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        answered.assign(atoms, atoms + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    if (answered.size() != pairs.size())
        return 1;
    for (std::size_t i = 0; i < answered.size(); i += 2) {
        const char* target = kParts[i / 2].target;
        const std::optional<std::string> text = TakeText(s, answered[i + 1]);
        // A target that failed is None in the answer.
        if (answered[i] == XCB_ATOM_NONE || !text)
            std::printf("%s refused\n", target);
        else
            std::printf("%s=%s\n", target, text->c_str());
    }
    return 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: selection_tool own clipboard|primary FILE | read|has-text clipboard|primary |\n"
                         "       handover FILE | manager | silent-owner | multiple | early | stall\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "own" && argc == 4) {
        const std::optional<Selection> selection = SelectionNamed(argv[2]);
        return selection ? Own(*selection, argv[3]) : Usage();
    }
    if (mode == "read" && argc == 3) {
        const std::optional<Selection> selection = SelectionNamed(argv[2]);
        return selection ? Read(*selection) : Usage();
    }
    if (mode == "has-text" && argc == 3) {
        const std::optional<Selection> selection = SelectionNamed(argv[2]);
        return selection ? HasText(*selection) : Usage();
    }
    if (mode == "handover" && argc == 3)
        return HandOver(argv[2]);
    if (mode == "manager" && argc == 2)
        return Manager();
    if (mode == "silent-owner" && argc == 2)
        return SilentOwner();
    if (mode == "multiple" && argc == 2)
        return Multiple();
    if (mode == "early" && argc == 2)
        return EarlyRequest();
    if (mode == "stall" && argc == 2)
        return Stall();
    return Usage();
}
