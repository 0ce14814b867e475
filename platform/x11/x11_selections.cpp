// Sections:
//   Setup          atoms, the window's event mask, the size of a piece
//   Events         what Handle() takes, and the stale transfers
//   Owning         taking a selection and losing it
//   Serving        answering requests: targets, text, MULTIPLE, pieces
//   Reading        asking an owner, and taking its answer in pieces
//   Hand-over      saving the clipboard in a clipboard manager at exit
//   Connection     waiting with a deadline, properties, checked requests

#include "platform/x11/x11_selections.h"

#include "platform/x11/selection_notify.h"
#include "platform/x11/selection_text.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// A ChangeProperty request's fixed part, in the four-byte units that
// request lengths are counted in.
constexpr uint32_t kChangePropertyHeaderUnits = 6;

// XCB names the predefined atoms in an enumeration; these are the atoms.
constexpr xcb_atom_t kNoAtom = XCB_ATOM_NONE;
constexpr xcb_atom_t kPrimary = XCB_ATOM_PRIMARY;
constexpr xcb_atom_t kString = XCB_ATOM_STRING;

// X timestamps wrap around every 49.7 days; a time is earlier than another
// when it lies less than half the circle behind it.
bool Earlier(xcb_timestamp_t a, xcb_timestamp_t b) { return static_cast<int32_t>(a - b) < 0; }

uint8_t TypeOf(const xcb_generic_event_t& event)
{
    // The top bit tells that another client sent the event.
    return event.response_type & 0x7F;
}

template <typename T>
const T& As(const xcb_generic_event_t& event)
{
    return *reinterpret_cast<const T*>(&event);
}

} // namespace

struct X11Selections::Offer {
    std::shared_ptr<const std::string> utf8;
    // STRING's bytes; null when the text holds a character that STRING
    // cannot, and STRING is then neither offered nor served.
    std::shared_ptr<const std::string> latin1;
    xcb_timestamp_t since = XCB_CURRENT_TIME;
};

// A transfer in pieces to another client: the requestor deletes the
// property to take each piece, and a piece of no bytes ends the transfer.
struct X11Selections::Transfer {
    xcb_window_t requestor = XCB_WINDOW_NONE;
    xcb_atom_t property = XCB_ATOM_NONE;
    xcb_atom_t type = XCB_ATOM_NONE;
    std::shared_ptr<const std::string> data;
    std::size_t sent = 0;
    Millis lastProgress = 0;
};

struct X11Selections::PropertyValue {
    xcb_atom_t type = XCB_ATOM_NONE; // none: the property does not exist
    uint8_t format = 0;
    std::string bytes;
};

struct X11Selections::Conversion {
    enum class Outcome { Data, Refused, Failed };
    Outcome outcome = Outcome::Failed;
    PropertyValue value;
};

// ---------------------------------------------------------------------------
// Setup

X11Selections::X11Selections(xcb_connection_t* connection, xcb_window_t window, WaitSet& waits)
    : WaitPart(waits), m_connection(connection), m_window(window)
{
    if (xcb_connection_has_error(m_connection))
        return;
    const std::optional<SelectionAtoms> atoms = SelectionAtoms::Intern(m_connection);
    if (!atoms)
        return;
    m_atoms = *atoms;
    m_readProperty = m_atoms.transferProperty;

    // Answers in pieces and the server's time arrive as PropertyNotify on
    // the window; the host's own choice of events stays as it is.
    const xcb_get_window_attributes_cookie_t cookie = xcb_get_window_attributes(m_connection, m_window);
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(m_connection, cookie, nullptr);
    if (!attributes)
        return;
    const uint32_t mask = attributes->your_event_mask;
    std::free(attributes);
    if (!(mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
        const uint32_t wanted = mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_connection, m_window, XCB_CW_EVENT_MASK, &wanted);
    }

    // The conventions measure a large text against the request size that
    // the connection's handshake gave, which a server with big requests
    // would let a client exceed; a piece stays within both.
    const uint32_t handshakeUnits = xcb_get_setup(m_connection)->maximum_request_length;
    const uint32_t units = std::min(handshakeUnits, xcb_get_maximum_request_length(m_connection));
    if (units <= kChangePropertyHeaderUnits)
        return;
    m_pieceBytes = (units - kChangePropertyHeaderUnits) * 4;
    m_usable = true;
}

X11Selections::~X11Selections()
{
    while (!m_transfers.empty())
        EndTransfer(m_transfers.size() - 1);
    if (m_usable)
        xcb_flush(m_connection);
}

xcb_atom_t X11Selections::AtomOf(Selection selection) const
{
    return selection == Selection::Clipboard ? m_atoms.clipboard : kPrimary;
}

std::optional<Selection> X11Selections::SelectionOf(xcb_atom_t atom) const
{
    if (atom == XCB_ATOM_NONE)
        return std::nullopt;
    if (atom == m_atoms.clipboard)
        return Selection::Clipboard;
    if (atom == XCB_ATOM_PRIMARY)
        return Selection::Primary;
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Events

bool X11Selections::Handle(const xcb_generic_event_t& event)
{
    if (!m_usable)
        return false;
    switch (TypeOf(event)) {
    case XCB_SELECTION_REQUEST: {
        const auto& request = As<xcb_selection_request_event_t>(event);
        if (request.owner != m_window || !SelectionOf(request.selection))
            return false;
        Serve(request);
        return true;
    }
    case XCB_SELECTION_CLEAR: {
        const auto& clear = As<xcb_selection_clear_event_t>(event);
        const std::optional<Selection> selection = SelectionOf(clear.selection);
        if (clear.owner != m_window || !selection)
            return false;
        std::unique_ptr<Offer>& offer = m_offers[static_cast<std::size_t>(*selection)];
        // A clear from before the latest Own() is about an ownership that
        // has already been replaced.
        if (offer && !Earlier(clear.time, offer->since))
            offer.reset();
        return true;
    }
    case XCB_SELECTION_NOTIFY: {
        // An answer that came after its read gave up. The property it names
        // is deleted before the next request that uses it, not here, where
        // it may already hold the answer to that request.
        const auto& notify = As<xcb_selection_notify_event_t>(event);
        return notify.requestor == m_window &&
               (SelectionOf(notify.selection) || notify.selection == m_atoms.clipboardManager);
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto& notify = As<xcb_property_notify_event_t>(event);
        const bool transferring = std::any_of(m_transfers.begin(), m_transfers.end(),
                                              [&](const Transfer& t) { return t.requestor == notify.window; });
        if (transferring) {
            PropertyChanged(notify);
            return true;
        }
        return notify.window == m_window &&
               (notify.atom == m_readProperty || notify.atom == m_atoms.timeProperty ||
                notify.atom == m_atoms.saveTargetsProperty);
    }
    default:
        return false;
    }
}

bool X11Selections::IsRequest(const xcb_generic_event_t& event) const
{
    if (!m_usable || TypeOf(event) != XCB_SELECTION_REQUEST)
        return false;
    const auto& request = As<xcb_selection_request_event_t>(event);
    return request.owner == m_window && SelectionOf(request.selection);
}

void X11Selections::Refuse(const xcb_generic_event_t& request)
{
    Notify(As<xcb_selection_request_event_t>(request), kNoAtom);
}

bool X11Selections::Transferring() const { return !m_transfers.empty(); }

std::optional<Millis> X11Selections::NextDeadline() const
{
    std::optional<Millis> next;
    for (const Transfer& t : m_transfers) {
        const Millis stale = t.lastProgress + kStaleTransfer;
        if (!next || stale < *next)
            next = stale;
    }
    return next;
}

WaitInterest X11Selections::Interest() { return {kNoWaitSource, 0, NextDeadline()}; }

void X11Selections::Ready(unsigned) { DropStaleTransfers(); }

void X11Selections::DropStaleTransfers()
{
    const Millis now = Now();
    for (std::size_t i = m_transfers.size(); i-- > 0;) {
        if (now - m_transfers[i].lastProgress < kStaleTransfer)
            continue;
        ++m_counts.abandoned;
        EndTransfer(i);
    }
    xcb_flush(m_connection);
}

// ---------------------------------------------------------------------------
// Owning

bool X11Selections::Own(Selection selection, std::string utf8, xcb_timestamp_t userTime)
{
    if (!m_usable)
        return false;
    const xcb_atom_t atom = AtomOf(selection);
    xcb_set_selection_owner(m_connection, m_window, atom, userTime);
    std::unique_ptr<Offer>& offer = m_offers[static_cast<std::size_t>(selection)];
    // The server says nothing when it ignores a claim; asking who owns the
    // selection now is the only way to know.
    if (OwnerOf(atom) != m_window) {
        offer.reset();
        return false;
    }
    auto next = std::make_unique<Offer>();
    next->since = userTime;
    // A claim older than the program's current ownership changes nothing
    // at the server, whose record of the time stays the earlier claim's.
    if (offer && Earlier(userTime, offer->since))
        next->since = offer->since;
    if (std::optional<std::string> latin1 = Utf8ToStringTarget(utf8))
        next->latin1 = std::make_shared<const std::string>(std::move(*latin1));
    next->utf8 = std::make_shared<const std::string>(std::move(utf8));
    offer = std::move(next);
    return true;
}

bool X11Selections::Owns(Selection selection) const { return m_offers[static_cast<std::size_t>(selection)] != nullptr; }

// ---------------------------------------------------------------------------
// Serving

void X11Selections::Serve(const xcb_selection_request_event_t& request)
{
    ++m_activity;
    const Offer* offer = m_offers[static_cast<std::size_t>(*SelectionOf(request.selection))].get();
    // An obsolete requestor leaves the property to the owner, which then
    // answers in the property named like the target.
    const xcb_atom_t property = request.property != XCB_ATOM_NONE ? request.property : request.target;
    bool converted = false;
    // The server hands a request to whoever owns the selection when it is
    // made, so the request's own time decides nothing here: the times that
    // other clients hold can lag the owner's by a few milliseconds (the
    // server's clock is read coarsely and lazily), and a request made after
    // the program took the selection may carry a time from before it.
    if (offer) {
        if (request.target == m_atoms.multiple)
            converted = request.property != XCB_ATOM_NONE && ServeMultiple(request.requestor, property, *offer);
        else
            converted = ConvertInto(request.requestor, property, request.target, *offer);
    }
    Notify(request, converted ? property : kNoAtom);
    xcb_flush(m_connection);
}

std::vector<xcb_atom_t> X11Selections::TargetsOf(const Offer& offer) const
{
    std::vector<xcb_atom_t> targets = {m_atoms.targets, m_atoms.timestamp, m_atoms.multiple, m_atoms.utf8String};
    // Only the targets that a request would get.
    if (offer.latin1)
        targets.push_back(XCB_ATOM_STRING);
    targets.push_back(m_atoms.text);
    return targets;
}

bool X11Selections::ConvertInto(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t target, const Offer& offer)
{
    const Check check = Check::None;
    if (target == m_atoms.targets) {
        const std::vector<xcb_atom_t> targets = TargetsOf(offer);
        return ChangeProperty(XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                              static_cast<uint32_t>(targets.size()), targets.data(), check);
    }
    if (target == m_atoms.timestamp)
        return ChangeProperty(XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER, 32, 1, &offer.since,
                              check);
    if (target == m_atoms.utf8String)
        return WriteText(requestor, property, m_atoms.utf8String, offer.utf8);
    if (target == XCB_ATOM_STRING)
        return offer.latin1 && WriteText(requestor, property, XCB_ATOM_STRING, offer.latin1);
    // TEXT leaves the encoding to the owner: STRING, which every reader
    // knows, when the text fits there.
    if (target == m_atoms.text) {
        if (offer.latin1)
            return WriteText(requestor, property, XCB_ATOM_STRING, offer.latin1);
        return WriteText(requestor, property, m_atoms.utf8String, offer.utf8);
    }
    return false;
}

bool X11Selections::ServeMultiple(xcb_window_t requestor, xcb_atom_t property, const Offer& offer)
{
    // The property holds pairs of a target and the property to answer it
    // in; each is served in turn as if asked alone, and a target that
    // fails is replaced by None. A text has a handful of targets, and a
    // request for more pairs than that is refused without reading them:
    // a million would cost a million writes.
    const std::size_t mostPairs = TargetsOf(offer).size();
    std::optional<PropertyValue> pairs = TakeProperty(requestor, property, false, mostPairs * 8);
    if (!pairs || pairs->type == XCB_ATOM_NONE || pairs->format != 32 || pairs->bytes.size() % 8 != 0)
        return false;
    std::vector<xcb_atom_t> atoms(pairs->bytes.size() / 4);
    std::memcpy(atoms.data(), pairs->bytes.data(), pairs->bytes.size());
    for (std::size_t i = 0; i < atoms.size(); i += 2) {
        const xcb_atom_t target = atoms[i];
        const xcb_atom_t into = atoms[i + 1];
        const bool converted =
            target != m_atoms.multiple && into != XCB_ATOM_NONE && ConvertInto(requestor, into, target, offer);
        if (!converted)
            atoms[i] = XCB_ATOM_NONE;
    }
    return ChangeProperty(XCB_PROP_MODE_REPLACE, requestor, property, pairs->type, 32,
                          static_cast<uint32_t>(atoms.size()), atoms.data(), Check::None);
}

bool X11Selections::WriteText(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type,
                              const std::shared_ptr<const std::string>& text)
{
    const Check check = Check::None;
    if (text->size() <= m_pieceBytes)
        return ChangeProperty(XCB_PROP_MODE_REPLACE, requestor, property, type, 8,
                              static_cast<uint32_t>(text->size()), text->data(), check);

    // Too large for one property: an INCR property announces the size,
    // and the pieces follow each time the requestor deletes the property.
    // A requestor that asks again in the same property starts over.
    for (std::size_t i = m_transfers.size(); i-- > 0;) {
        if (m_transfers[i].requestor == requestor && m_transfers[i].property == property)
            m_transfers.erase(m_transfers.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The deletions are seen through PropertyNotify on the requestor's
    // window, which this client asks for before the requestor can delete.
    if (requestor != m_window)
        SelectEvents(requestor, XCB_EVENT_MASK_PROPERTY_CHANGE);
    const uint32_t size = static_cast<uint32_t>(std::min<std::size_t>(text->size(), UINT32_MAX));
    if (!ChangeProperty(XCB_PROP_MODE_REPLACE, requestor, property, m_atoms.incr, 32, 1, &size, check)) {
        ForgetRequestorIfDone(requestor);
        return false;
    }
    Transfer transfer;
    transfer.requestor = requestor;
    transfer.property = property;
    transfer.type = type;
    transfer.data = text;
    transfer.lastProgress = Now();
    m_transfers.push_back(std::move(transfer));
    return true;
}

void X11Selections::PropertyChanged(const xcb_property_notify_event_t& event)
{
    if (event.state != XCB_PROPERTY_DELETE)
        return; // this client's own pieces arriving
    const auto found = std::find_if(m_transfers.begin(), m_transfers.end(), [&](const Transfer& t) {
        return t.requestor == event.window && t.property == event.atom;
    });
    if (found == m_transfers.end())
        return;
    const std::size_t index = static_cast<std::size_t>(found - m_transfers.begin());
    Transfer& t = *found;
    ++m_activity;
    const std::size_t piece = std::min<std::size_t>(m_pieceBytes, t.data->size() - t.sent);
    // After the last piece, one of no bytes tells the requestor that the
    // text is whole, and the transfer is over: the requestor deletes that
    // one too, but many never do, and nothing depends on it.
    const bool written = ChangeProperty(XCB_PROP_MODE_APPEND, t.requestor, t.property, t.type, 8,
                                        static_cast<uint32_t>(piece), t.data->data() + t.sent);
    t.sent += piece;
    t.lastProgress = Now();
    if (!written) {
        ++m_counts.abandoned;
        EndTransfer(index);
    } else if (piece == 0) {
        ++m_counts.sentInPieces;
        EndTransfer(index);
    }
    xcb_flush(m_connection);
}

void X11Selections::EndTransfer(std::size_t index)
{
    const xcb_window_t requestor = m_transfers[index].requestor;
    m_transfers.erase(m_transfers.begin() + static_cast<std::ptrdiff_t>(index));
    ForgetRequestorIfDone(requestor);
}

void X11Selections::ForgetRequestorIfDone(xcb_window_t requestor)
{
    const bool transferring = std::any_of(m_transfers.begin(), m_transfers.end(),
                                          [&](const Transfer& t) { return t.requestor == requestor; });
    if (requestor != m_window && !transferring)
        SelectEvents(requestor, XCB_EVENT_MASK_NO_EVENT);
}

void X11Selections::Notify(const xcb_selection_request_event_t& request, xcb_atom_t property)
{
    // A requestor that is gone leaves an error, which the host ignores as
    // it ignores every error about another client's window. (Discarding it
    // here instead costs a search of the replies not yet come, which a
    // client that asks without end makes long.)
    SendSelectionNotify(m_connection, request, property);
}

// ---------------------------------------------------------------------------
// Reading

// Read, ReadTargets and HasText share one shape: nobody owns the
// selection (nothing), the program owns it (its offer answers at once), or
// another client does, and is asked with one deadline for the whole read.

X11Selections::Answerer X11Selections::AnswererOf(Selection selection)
{
    Answerer answerer;
    if (!m_usable)
        return answerer;
    answerer.atom = AtomOf(selection);
    const std::optional<xcb_window_t> owner = OwnerOf(answerer.atom);
    if (!owner || *owner == XCB_WINDOW_NONE)
        return answerer;
    answerer.someone = true;
    if (*owner == m_window)
        answerer.ours = m_offers[static_cast<std::size_t>(selection)].get();
    return answerer;
}

std::optional<std::string> X11Selections::Read(Selection selection, xcb_timestamp_t userTime, const EventSink& other)
{
    const Answerer answerer = AnswererOf(selection);
    if (!answerer.someone)
        return std::nullopt;
    if (answerer.ours)
        return *answerer.ours->utf8;
    const Millis end = Now() + kReadWithin;
    for (const xcb_atom_t target : {m_atoms.utf8String, kString, m_atoms.text}) {
        const Conversion conversion = Convert(answerer.atom, target, userTime, end, other);
        if (conversion.outcome == Conversion::Outcome::Failed)
            return std::nullopt;
        if (conversion.outcome != Conversion::Outcome::Data)
            continue;
        // An answer in an encoding that is not known here is as good as a
        // refusal: another target may still give the text.
        if (std::optional<std::string> text = TextOf(conversion.value))
            return text;
    }
    return std::nullopt;
}

std::optional<std::vector<xcb_atom_t>> X11Selections::ReadTargets(Selection selection, xcb_timestamp_t userTime,
                                                                  const EventSink& other)
{
    const Answerer answerer = AnswererOf(selection);
    if (!answerer.someone)
        return std::nullopt;
    if (answerer.ours)
        return TargetsOf(*answerer.ours);
    const Conversion conversion = Convert(answerer.atom, m_atoms.targets, userTime, Now() + kReadWithin, other);
    if (conversion.outcome != Conversion::Outcome::Data || conversion.value.format != 32)
        return std::nullopt;
    std::vector<xcb_atom_t> targets(conversion.value.bytes.size() / 4);
    std::memcpy(targets.data(), conversion.value.bytes.data(), targets.size() * 4);
    return targets;
}

bool X11Selections::HasText(Selection selection, xcb_timestamp_t userTime, const EventSink& other)
{
    const std::optional<std::vector<xcb_atom_t>> targets = ReadTargets(selection, userTime, other);
    if (!targets)
        return false;
    return std::any_of(targets->begin(), targets->end(), [this](xcb_atom_t target) {
        return target == m_atoms.utf8String || target == XCB_ATOM_STRING || target == m_atoms.text ||
               target == m_atoms.compoundText;
    });
}

std::optional<std::string> X11Selections::TextOf(const PropertyValue& value) const
{
    if (value.format != 8)
        return std::nullopt;
    if (value.type == m_atoms.utf8String)
        return ValidUtf8(value.bytes);
    if (value.type == XCB_ATOM_STRING)
        return StringTargetToUtf8(value.bytes);
    if (value.type == m_atoms.compoundText)
        return CompoundTextToUtf8(value.bytes);
    return std::nullopt;
}

X11Selections::Conversion X11Selections::Convert(xcb_atom_t selection, xcb_atom_t target, xcb_timestamp_t time,
                                                 Millis end, const EventSink& other)
{
    Conversion result;
    const xcb_atom_t property = m_readProperty;
    // The property must not exist before the request: an owner could take
    // it for parameters, and a late answer to an earlier request may sit
    // there.
    xcb_delete_property(m_connection, m_window, property);
    xcb_convert_selection(m_connection, m_window, selection, target, property, time);

    // The owner has kReadSilence for each answer, and the read as a whole
    // ends at `end`.
    const auto silence = [this, end] { return std::min(Now() + kReadSilence, end); };
    Millis deadline = silence();
    bool inPieces = false;
    PropertyValue whole;
    // An owner whose answer in pieces is given up on goes on writing its
    // next piece into the property once it is deleted, as the next read
    // would: the next read asks in a property of its own.
    const auto abandon = [&] {
        if (inPieces)
            RetireReadProperty();
        return result;
    };
    while (XcbEvent event = NextEvent(deadline)) {
        const uint8_t type = TypeOf(*event);
        if (type == XCB_SELECTION_NOTIFY && !inPieces) {
            const auto& notify = As<xcb_selection_notify_event_t>(*event);
            if (notify.requestor == m_window && notify.selection == selection && notify.target == target) {
                if (notify.property == XCB_ATOM_NONE) {
                    result.outcome = Conversion::Outcome::Refused;
                    return result;
                }
                // Taking the property deletes it, which for an INCR property
                // asks the owner for the first piece.
                std::optional<PropertyValue> value = TakeProperty(m_window, notify.property, true, kReadMostBytes);
                if (!value || value->type == XCB_ATOM_NONE)
                    return result;
                if (value->type != m_atoms.incr) {
                    result.outcome = Conversion::Outcome::Data;
                    result.value = std::move(*value);
                    return result;
                }
                if (value->format == 32 && value->bytes.size() >= 4) {
                    uint32_t announced = 0;
                    std::memcpy(&announced, value->bytes.data(), 4);
                    // The size announced is only a lower bound, and a hostile
                    // one must not make the reader reserve the moon.
                    if (announced > kReadMostBytes) {
                        inPieces = true;
                        return abandon();
                    }
                    whole.bytes.reserve(announced);
                }
                inPieces = true;
                deadline = silence();
                continue;
            }
        } else if (type == XCB_PROPERTY_NOTIFY && inPieces) {
            const auto& notify = As<xcb_property_notify_event_t>(*event);
            if (notify.window == m_window && notify.atom == property) {
                if (notify.state != XCB_PROPERTY_NEW_VALUE)
                    continue; // this client's own deletion
                std::optional<PropertyValue> piece =
                    TakeProperty(m_window, property, true, kReadMostBytes - whole.bytes.size());
                if (!piece)
                    return abandon(); // unreadable, or the text has grown past the cap
                if (piece->type == XCB_ATOM_NONE)
                    continue; // already taken at an earlier notice
                deadline = silence();
                if (piece->bytes.empty()) {
                    ++m_counts.receivedInPieces;
                    result.outcome = Conversion::Outcome::Data;
                    result.value = std::move(whole);
                    return result;
                }
                // The type of the text is the type of its first piece.
                if (whole.type == XCB_ATOM_NONE) {
                    whole.type = piece->type;
                    whole.format = piece->format;
                }
                whole.bytes += piece->bytes;
                continue;
            }
        }
        if (!Handle(*event) && other)
            other(std::move(event));
    }
    return abandon();
}

void X11Selections::RetireReadProperty()
{
    const std::string name = "_QUANTARO_SELECTION_" + std::to_string(++m_retiredProperties);
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(name.size()), name.data());
    if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(m_connection, cookie, nullptr)) {
        m_readProperty = reply->atom;
        std::free(reply);
    }
}

// ---------------------------------------------------------------------------
// Hand-over

bool X11Selections::HandOver(const EventSink& other)
{
    if (!m_usable)
        return false;
    const Offer* offer = m_offers[static_cast<std::size_t>(Selection::Clipboard)].get();
    if (!offer)
        return false;
    const std::optional<xcb_window_t> manager = OwnerOf(m_atoms.clipboardManager);
    if (!manager || *manager == XCB_WINDOW_NONE)
        return false;
    const std::optional<xcb_timestamp_t> time = ServerTime(other);
    if (!time || !Owns(Selection::Clipboard))
        return false;

    // The request's property names the targets to save: the text targets
    // that the clipboard answers, not TARGETS and the like.
    std::vector<xcb_atom_t> save;
    for (const xcb_atom_t target : TargetsOf(*m_offers[static_cast<std::size_t>(Selection::Clipboard)])) {
        if (target != m_atoms.targets && target != m_atoms.timestamp && target != m_atoms.multiple)
            save.push_back(target);
    }
    const xcb_atom_t property = m_atoms.saveTargetsProperty;
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, property, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(save.size()), save.data());
    xcb_convert_selection(m_connection, m_window, m_atoms.clipboardManager, m_atoms.saveTargets, property, *time);

    const Millis limit = Now() + kHandOverLimit;
    Millis quiet = Now() + kHandOverQuiet;
    bool saved = false;
    while (XcbEvent event = NextEvent(std::min(quiet, limit))) {
        if (TypeOf(*event) == XCB_SELECTION_NOTIFY) {
            const auto& notify = As<xcb_selection_notify_event_t>(*event);
            if (notify.requestor == m_window && notify.selection == m_atoms.clipboardManager) {
                saved = notify.property != XCB_ATOM_NONE;
                break;
            }
        }
        const unsigned activity = m_activity;
        if (!Handle(*event)) {
            if (other)
                other(std::move(event));
        } else if (m_activity != activity) {
            quiet = Now() + kHandOverQuiet;
        }
    }
    xcb_delete_property(m_connection, m_window, property);
    xcb_flush(m_connection);
    return saved;
}

std::optional<xcb_timestamp_t> X11Selections::ServerTime(const EventSink& other)
{
    if (!m_usable)
        return std::nullopt;
    xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_window, m_atoms.timeProperty, XCB_ATOM_INTEGER, 32, 0,
                        nullptr);
    const Millis deadline = Now() + kServerAnswer;
    while (XcbEvent event = NextEvent(deadline)) {
        if (TypeOf(*event) == XCB_PROPERTY_NOTIFY) {
            const auto& notify = As<xcb_property_notify_event_t>(*event);
            if (notify.window == m_window && notify.atom == m_atoms.timeProperty)
                return notify.time;
        }
        if (!Handle(*event) && other)
            other(std::move(event));
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Connection

XcbEvent X11Selections::NextEvent(Millis deadline)
{
    xcb_flush(m_connection);
    const int descriptor = xcb_get_file_descriptor(m_connection);
    for (;;) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            return XcbEvent(event);
        if (xcb_connection_has_error(m_connection) || Now() >= deadline)
            return nullptr;
        // A wake without an event (a test's script that played another
        // client) looks again at what XCB holds, then sleeps on.
        Waits().WaitAlone(descriptor, kWaitRead, deadline);
    }
}

std::optional<X11Selections::PropertyValue> X11Selections::TakeProperty(xcb_window_t window, xcb_atom_t property,
                                                                        bool remove, std::size_t mostBytes)
{
    // A large property is read in pieces of a reasonable size, so that the
    // server serves other clients in between; the server deletes it only
    // with the request that reads the rest. Each request asks for a word
    // more than the caller takes, so that a property longer than that is
    // known as soon as it is reached, and left where it is.
    PropertyValue value;
    uint32_t offset = 0;
    for (;;) {
        const std::size_t left = mostBytes - std::min(mostBytes, value.bytes.size());
        const auto units = static_cast<uint32_t>(std::min<std::size_t>(m_pieceBytes, left) / 4 + 1);
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(m_connection, remove, window, property, XCB_GET_PROPERTY_TYPE_ANY, offset, units);
        xcb_generic_error_t* error = nullptr;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection, cookie, &error);
        std::free(error);
        if (!reply)
            return std::nullopt;
        value.type = reply->type;
        value.format = reply->format;
        const int length = xcb_get_property_value_length(reply);
        value.bytes.append(static_cast<const char*>(xcb_get_property_value(reply)),
                           static_cast<std::size_t>(std::max(length, 0)));
        const uint32_t after = reply->bytes_after;
        std::free(reply);
        if (value.bytes.size() > mostBytes)
            return std::nullopt;
        if (after == 0 || value.type == XCB_ATOM_NONE || length <= 0)
            return value;
        offset += static_cast<uint32_t>(length) / 4;
    }
}

bool X11Selections::ChangeProperty(uint8_t mode, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                   uint8_t format, uint32_t count, const void* data, Check check)
{
    if (check == Check::None) {
        xcb_change_property(m_connection, mode, window, property, type, format, count, data);
        return true;
    }
    // Checked, so that a requestor's window that is gone, or a server out
    // of memory, turns into a refusal instead of a SelectionNotify for a
    // property that is not there.
    const xcb_void_cookie_t cookie =
        xcb_change_property_checked(m_connection, mode, window, property, type, format, count, data);
    xcb_generic_error_t* error = xcb_request_check(m_connection, cookie);
    if (!error)
        return true;
    std::free(error);
    return false;
}

void X11Selections::SelectEvents(xcb_window_t window, uint32_t mask)
{
    // The mask is this client's own on the window; the requestor's stays
    // as it is. A window that is gone by now needs no mask.
    const xcb_void_cookie_t cookie =
        xcb_change_window_attributes_checked(m_connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_discard_reply(m_connection, cookie.sequence);
}

std::optional<xcb_window_t> X11Selections::OwnerOf(xcb_atom_t selection)
{
    const xcb_get_selection_owner_cookie_t cookie = xcb_get_selection_owner(m_connection, selection);
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(m_connection, cookie, nullptr);
    if (!reply)
        return std::nullopt;
    const xcb_window_t owner = reply->owner;
    std::free(reply);
    return owner;
}
