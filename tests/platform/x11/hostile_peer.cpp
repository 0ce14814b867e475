// Hostile clients of the X selections, for the end-to-end tests: each mode
// plays one against whoever reads or owns the clipboard.
//
//   hostile_peer endless-owner MS
//       owns the clipboard and answers TARGETS as an owner of text does, but
//       answers a text in pieces that never end: a piece of 64 KiB each
//       time the reader takes one, after a pause of MS milliseconds; prints
//       "owned" once it owns, and runs until it is killed
//   hostile_peer multiple PAIRS
//       asks the clipboard's owner for a MULTIPLE of PAIRS pairs (each
//       UTF8_STRING into a property of its own) and prints "refused" or
//       "answered" and the milliseconds the answer took; exit status 1 when
//       no answer came within a minute
//   hostile_peer flood SECONDS
//       asks the clipboard's owner for its text as fast as the server takes
//       the requests, for SECONDS, never waiting for an answer (it reads
//       and drops the answers); prints "flooding" once a thousand are sent,
//       and at the end how many it sent

#include "platform/x11/selection_notify.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Freed {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, Freed>;

struct Peer {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    xcb_window_t window = XCB_WINDOW_NONE;

    Peer()
    {
        if (xcb_connection_has_error(connection))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        window = xcb_generate_id(connection);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &mask);
    }
    ~Peer() { xcb_disconnect(connection); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool Usable() const { return !xcb_connection_has_error(connection); }

    xcb_atom_t Atom(std::string_view name)
    {
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // The server's time, from a change of a property of the window.
    xcb_timestamp_t ServerTime()
    {
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                            nullptr);
        xcb_flush(connection);
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
            const Reply<xcb_generic_event_t> owned(event);
            if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY)
                return reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
        }
        return XCB_CURRENT_TIME;
    }

};

int EndlessOwner(int pauseMs)
{
    Peer p;
    if (!p.Usable())
        return 2;
    const xcb_atom_t clipboard = p.Atom("CLIPBOARD"), targets = p.Atom("TARGETS"), utf8 = p.Atom("UTF8_STRING"),
                     incr = p.Atom("INCR");
    xcb_set_selection_owner(p.connection, p.window, clipboard, p.ServerTime());
    xcb_flush(p.connection);
    std::printf("owned\n");
    std::fflush(stdout);
    const std::string piece(64 << 10, '7');
    // The readers' windows and properties that it sends pieces into.
    std::vector<std::pair<xcb_window_t, xcb_atom_t>> readers;
    while (xcb_generic_event_t* event = xcb_wait_for_event(p.connection)) {
        const Reply<xcb_generic_event_t> owned(event);
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_SELECTION_REQUEST) {
            const auto request = *reinterpret_cast<xcb_selection_request_event_t*>(event);
            const xcb_atom_t property = request.property != XCB_ATOM_NONE ? request.property : request.target;
            if (request.target == targets) {
                const xcb_atom_t offered[] = {targets, utf8};
                xcb_change_property(p.connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM,
                                    32, 2, offered);
            } else {
                // It announces a short text, which any reader takes.
                const uint32_t announced = 1024;
                const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(p.connection, request.requestor, XCB_CW_EVENT_MASK, &mask);
                xcb_change_property(p.connection, XCB_PROP_MODE_REPLACE, request.requestor, property, incr, 32, 1,
                                    &announced);
                readers.emplace_back(request.requestor, property);
            }
            SendSelectionNotify(p.connection, request, property);
            xcb_flush(p.connection);
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (notify->state != XCB_PROPERTY_DELETE)
                continue;
            for (const auto& [window, property] : readers) {
                if (window != notify->window || property != notify->atom)
                    continue;
                poll(nullptr, 0, pauseMs);
                xcb_change_property(p.connection, XCB_PROP_MODE_REPLACE, window, property, utf8, 8,
                                    static_cast<uint32_t>(piece.size()), piece.data());
                xcb_flush(p.connection);
            }
        }
    }
    return 0;
}

// Waits until `deadline` for the answer to a request of the window: its
// property (none: refused), or nothing.
std::optional<xcb_atom_t> AwaitAnswer(Peer& p, Clock::time_point deadline)
{
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(p.connection)) {
            const Reply<xcb_generic_event_t> owned(event);
            if ((event->response_type & 0x7F) == XCB_SELECTION_NOTIFY)
                return reinterpret_cast<xcb_selection_notify_event_t*>(event)->property;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || xcb_connection_has_error(p.connection))
            return std::nullopt;
        pollfd wait{xcb_get_file_descriptor(p.connection), POLLIN, 0};
        poll(&wait, 1, static_cast<int>(left));
    }
}

int Multiple(std::size_t count)
{
    Peer p;
    if (!p.Usable())
        return 2;
    const xcb_atom_t clipboard = p.Atom("CLIPBOARD"), multiple = p.Atom("MULTIPLE"), utf8 = p.Atom("UTF8_STRING"),
                     pairType = p.Atom("ATOM_PAIR"), property = p.Atom("_QUANTARO_HOSTILE");
    std::vector<xcb_atom_t> pairs;
    for (std::size_t i = 0; i < count; ++i) {
        pairs.push_back(utf8);
        pairs.push_back(property);
    }
    // A property of megabytes takes several requests of the largest size.
    const xcb_timestamp_t time = p.ServerTime();
    const std::size_t perRequest = 1 << 16;
    xcb_change_property(p.connection, XCB_PROP_MODE_REPLACE, p.window, property, pairType, 32, 0, nullptr);
    for (std::size_t at = 0; at < pairs.size(); at += perRequest)
        xcb_change_property(p.connection, XCB_PROP_MODE_APPEND, p.window, property, pairType, 32,
                            static_cast<uint32_t>(std::min(perRequest, pairs.size() - at)), pairs.data() + at);
    free(xcb_get_input_focus_reply(p.connection, xcb_get_input_focus(p.connection), nullptr));
    const Clock::time_point begin = Clock::now();
    xcb_convert_selection(p.connection, p.window, clipboard, multiple, property, time);
    xcb_flush(p.connection);
    const std::optional<xcb_atom_t> answer = AwaitAnswer(p, begin + std::chrono::minutes(1));
    if (!answer)
        return 1;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count();
    std::printf("%s %lld\n", *answer == XCB_ATOM_NONE ? "refused" : "answered", static_cast<long long>(ms));
    return 0;
}

int Flood(int seconds)
{
    Peer p;
    if (!p.Usable())
        return 2;
    const xcb_atom_t clipboard = p.Atom("CLIPBOARD"), utf8 = p.Atom("UTF8_STRING"),
                     property = p.Atom("_QUANTARO_HOSTILE");
    const xcb_timestamp_t time = p.ServerTime();
    const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
    long sent = 0;
    while (Clock::now() < end && p.Usable()) {
        for (int i = 0; i < 64; ++i, ++sent)
            xcb_convert_selection(p.connection, p.window, clipboard, utf8, property, time);
        xcb_flush(p.connection);
        if (sent == 64 * 16) {
            std::printf("flooding\n");
            std::fflush(stdout);
        }
        while (xcb_generic_event_t* event = xcb_poll_for_event(p.connection))
            std::free(event);
    }
    std::printf("%ld requests\n", sent);
    return 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: hostile_peer endless-owner MS | multiple PAIRS | flood SECONDS\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (argc != 3)
        return Usage();
    const long n = std::atol(argv[2]);
    if (mode == "endless-owner")
        return EndlessOwner(static_cast<int>(n));
    if (mode == "multiple")
        return Multiple(static_cast<std::size_t>(n));
    if (mode == "flood")
        return Flood(static_cast<int>(n));
    return Usage();
}
