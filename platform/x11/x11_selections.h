#pragma once

// The X selections CLIPBOARD and PRIMARY for a back end on XCB: owning one
// and serving its text to other clients, reading another client's text,
// and handing the clipboard to a clipboard manager when the program ends.
// Texts too large for one property travel in pieces both ways (INCR).
// Every wait has a deadline on the clock of the wait it is given
// (platform/win/wait_set.h), and sleeps there on the connection alone;
// what another client may cost is capped: the limits are named together
// below, where a read's are those of platform/win/clipboard_limits.h.
//
// What the host gives it:
//  - A window of the program's own that nobody sees (an unmapped one), to
//    own the selections and to receive other owners' answers. Its event
//    mask must hold XCB_EVENT_MASK_PROPERTY_CHANGE: the constructor adds
//    that to the mask selected so far, and the host keeps it whenever it
//    changes the mask. SelectionRequest, SelectionClear and SelectionNotify
//    need no mask.
//  - Every event it reads, through Handle(), before its own dispatch.
//  - For Own() and Read(), the timestamp of the user's event that led to
//    them (the key or button press of a copy, a paste or a selection),
//    never XCB_CURRENT_TIME: owners compare it with the time they took the
//    selection, and the server ignores an ownership claimed with a time
//    older than the last change. A program with no user event at hand asks
//    ServerTime().
//  - The thread's wait, where it waits on the connection and where it is
//    a part of its own: it wakes at its transfers' deadlines and drops
//    the stale ones.
//  - A sink for the events that arrive while Read(), ReadTargets(),
//    ServerTime() or HandOver() wait: the sink takes each event that is not
//    the selections', in the order they came, and the host processes them
//    once the call has returned. None of these calls may be made again from
//    the sink.
//
// While it sends a text in pieces, the program receives PropertyNotify about
// the requestor's window. One that arrives after its transfer has ended is
// left to the host (Handle() returns false), which ignores events about
// windows it does not know.

#include <xcb/xcb.h>

#include "platform/win/clipboard_limits.h"
#include "platform/win/wait_set.h"
#include "platform/x11/selection_atoms.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class Selection { Clipboard, Primary };

struct XcbEventDeleter {
    void operator()(xcb_generic_event_t* event) const { std::free(event); }
};
// An event as XCB hands it out, freed with free().
using XcbEvent = std::unique_ptr<xcb_generic_event_t, XcbEventDeleter>;
using EventSink = std::function<void(XcbEvent)>;

class X11Selections final : private WaitPart {
public:
    // Every deadline and cap of a transfer, both ways, in one place.
    //
    // Reading another client's text, within the limits that every back end
    // keeps: a read waits kReadSilence for an owner that says nothing (at
    // the start, and between two pieces of a text in pieces), ends at
    // kReadWithin however busily the owner sends, and is refused once the
    // text is known to be longer than kReadMostBytes.
    static constexpr std::size_t kReadMostBytes = kClipboardReadMostBytes;
    static constexpr Millis kReadSilence = kClipboardReadSilence;
    static constexpr Millis kReadWithin = kClipboardReadWithin;
    // How long the server may take to tell its time.
    static constexpr Millis kServerAnswer = 1000;
    // How long a transfer in pieces waits for its requestor to take a piece
    // before it is dropped.
    static constexpr Millis kStaleTransfer = 5000;
    // The longest a clipboard manager may take over the clipboard at exit,
    // however busily it asks, and the longest it may ask nothing.
    static constexpr Millis kHandOverLimit = 5000;
    static constexpr Millis kHandOverQuiet = 1000;
    // Serving: a MULTIPLE request may ask for each target that a text
    // offers once (more pairs than that is refused unread), and a host
    // serves at most kServedPerTurn requests between two looks at its
    // own input, and keeps at most kMostWaitingRequests waiting; the rest
    // are refused at once.
    static constexpr std::size_t kServedPerTurn = 16;
    static constexpr std::size_t kMostWaitingRequests = 256;

    // `window` belongs to the program and lives as long as this object, and
    // so does `waits`, which sleeps on the connection's descriptor. A
    // connection that has failed leaves an object that owns nothing and
    // reads nothing.
    X11Selections(xcb_connection_t* connection, xcb_window_t window, WaitSet& waits);
    // Stops sending events about other clients' windows; transfers still
    // under way end unfinished.
    ~X11Selections();
    X11Selections(const X11Selections&) = delete;
    X11Selections& operator=(const X11Selections&) = delete;

    // Takes the events of the selection protocol: SelectionRequest and
    // SelectionClear for CLIPBOARD and PRIMARY, a SelectionNotify about
    // CLIPBOARD, PRIMARY or CLIPBOARD_MANAGER that comes to the window when
    // no call waits for it any more, and PropertyNotify about the window's
    // own transfer properties or about a requestor's window while a
    // transfer to it is under way. True when the event was one of these and
    // is done with; false leaves it to the host (the events of any other
    // selection too, such as a manager selection the host owns itself).
    bool Handle(const xcb_generic_event_t& event);

    // Makes the program the owner of the selection with `utf8` as its text,
    // as of `userTime`. False when the server did not give the ownership
    // (another client took it later than `userTime`); the text is then not
    // kept. The text is the selection's until Own() gives another, or a
    // SelectionClear tells that another client took it.
    bool Own(Selection selection, std::string utf8, xcb_timestamp_t userTime);
    // Whether the program still holds the selection, as far as the events
    // handled so far tell.
    bool Owns(Selection selection) const;

    // The selection's text as UTF-8: asked for as UTF8_STRING, then STRING,
    // then TEXT, whichever the owner gives first. Nothing when nobody owns
    // the selection, the owner has no text, or it does not answer in time.
    // The program's own text comes back without a request.
    std::optional<std::string> Read(Selection selection, xcb_timestamp_t userTime, const EventSink& other);
    // The targets that the owner offers (the answer to TARGETS), for
    // knowing whether there is text to paste without fetching it. Nothing
    // when nobody owns the selection or the owner does not answer in time.
    std::optional<std::vector<xcb_atom_t>> ReadTargets(Selection selection, xcb_timestamp_t userTime,
                                                       const EventSink& other);
    // Whether the selection holds text, from its targets alone.
    bool HasText(Selection selection, xcb_timestamp_t userTime, const EventSink& other);

    // Whether the event is a request for a selection of the program's, which
    // a host may keep for later and then give to Handle(), or refuse.
    bool IsRequest(const xcb_generic_event_t& event) const;
    // Answers such a request with a refusal, at the cost of one event sent.
    void Refuse(const xcb_generic_event_t& request);

    // At exit: if the program owns CLIPBOARD and a clipboard manager runs
    // (some client owns CLIPBOARD_MANAGER), asks it to save the clipboard's
    // text and serves its requests until it says it has. True when it has;
    // false at once without a manager, or at the deadline: a second in which
    // the manager asks nothing, and kHandOverLimit in all.
    bool HandOver(const EventSink& other);

    // The server's time now, from a zero-length append to a property of the
    // window; nothing if the server does not answer within kServerAnswer.
    std::optional<xcb_timestamp_t> ServerTime(const EventSink& other);

    // Whether a transfer in pieces to another client is under way.
    bool Transferring() const;
    // When the oldest transfer in pieces goes stale, if any is under way: the
    // part's deadline in the wait, where it drops the transfers whose
    // requestors have taken no piece for kStaleTransfer (a requestor that is
    // gone never will).
    std::optional<Millis> NextDeadline() const;

    // What the transfers in pieces came to so far, for diagnostics.
    struct TransferCounts {
        unsigned sentInPieces = 0;     // to other clients, whole
        unsigned receivedInPieces = 0; // from other clients, whole
        unsigned abandoned = 0;        // dropped before the end
    };
    const TransferCounts& Counts() const { return m_counts; }

private:
    struct Offer;
    struct Transfer;
    struct PropertyValue;
    struct Conversion;

    // WaitPart: the stale transfers' deadline.
    WaitInterest Interest() override;
    void Ready(unsigned found) override;
    void DropStaleTransfers();
    Millis Now() const { return Waits().GetClock().Now(); }

    xcb_atom_t AtomOf(Selection selection) const;
    std::optional<Selection> SelectionOf(xcb_atom_t atom) const;

    // Serving.
    // Whether a write to a requestor's window waits to hear that it was
    // done (a round trip). The answers to requests do not, so that a client
    // that asks without end costs no waits; the errors of a requestor that
    // is gone go to the host, which ignores errors about other clients'
    // windows. The pieces of a transfer do, to notice such a requestor.
    enum class Check { Each, None };
    void Serve(const xcb_selection_request_event_t& request);
    bool ConvertInto(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t target, const Offer& offer);
    bool ServeMultiple(xcb_window_t requestor, xcb_atom_t property, const Offer& offer);
    bool WriteText(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type,
                   const std::shared_ptr<const std::string>& text);
    void Notify(const xcb_selection_request_event_t& request, xcb_atom_t property);
    std::vector<xcb_atom_t> TargetsOf(const Offer& offer) const;
    void PropertyChanged(const xcb_property_notify_event_t& event);
    void EndTransfer(std::size_t index);
    // Stops the events about a requestor's window once no transfer to it
    // is left.
    void ForgetRequestorIfDone(xcb_window_t requestor);

    // Reading. Who answers a read of the selection: nobody, the program
    // itself (from its offer, with no request), or another client, which
    // is asked with a deadline.
    struct Answerer {
        bool someone = false;
        const Offer* ours = nullptr;
        xcb_atom_t atom = XCB_ATOM_NONE;
    };
    Answerer AnswererOf(Selection selection);
    Conversion Convert(xcb_atom_t selection, xcb_atom_t target, xcb_timestamp_t time, Millis end,
                       const EventSink& other);
    std::optional<std::string> TextOf(const PropertyValue& value) const;
    // Gives up the property that reads ask in for a new one.
    void RetireReadProperty();
    std::optional<xcb_window_t> OwnerOf(xcb_atom_t selection);

    // The connection.
    XcbEvent NextEvent(Millis deadline);
    // Nothing when the property cannot be read, or holds more than
    // `mostBytes`.
    std::optional<PropertyValue> TakeProperty(xcb_window_t window, xcb_atom_t property, bool remove,
                                              std::size_t mostBytes);
    bool ChangeProperty(uint8_t mode, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, uint8_t format,
                        uint32_t count, const void* data, Check check = Check::Each);
    void SelectEvents(xcb_window_t window, uint32_t mask);

    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    SelectionAtoms m_atoms;
    // Where answers to reads are asked for; a new one after an answer in
    // pieces was given up on.
    xcb_atom_t m_readProperty = XCB_ATOM_NONE;
    unsigned m_retiredProperties = 0;
    bool m_usable = false;
    // The most bytes that one piece of a transfer carries.
    uint32_t m_pieceBytes = 0;
    std::array<std::unique_ptr<Offer>, 2> m_offers;
    std::vector<Transfer> m_transfers;
    TransferCounts m_counts;
    // Counts the requests served and pieces sent, so that a hand-over can
    // tell a manager at work from one that says nothing.
    unsigned m_activity = 0;
};
