// The clipboard and the primary selection on Wayland: the offers the
// compositor tells of, reading another program's text through a pipe
// within the limits every back end keeps, and offering our own text to
// others, each transfer a part of the one wait.
//
//   1. What the compositor tells
//   2. Reading what others offer
//   3. Offering our own text

#include "platform/wayland/wayland_clipboard.h"

#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_window.h"

#include "primary-selection-unstable-v1-client-protocol.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// The text types, the best first; all of them carry UTF-8 here.
constexpr const char* kTextTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT", "STRING"};

} // namespace

// ---- 1. What the compositor tells ---------------------------------------------------

const wl_data_offer_listener WaylandClipboard::kOfferListener{
    [](void* data, wl_data_offer* offer, const char* type) {
        if (auto* o = static_cast<Offer*>(data); o && o->proxy == offer)
            o->types.emplace_back(type);
    },
    [](void*, wl_data_offer*, std::uint32_t) {}, // source_actions
    [](void*, wl_data_offer*, std::uint32_t) {}, // action
};

const zwp_primary_selection_offer_v1_listener WaylandClipboard::kPrimaryOfferListener{
    [](void* data, zwp_primary_selection_offer_v1* offer, const char* type) {
        if (auto* o = static_cast<Offer*>(data); o && o->proxy == offer)
            o->types.emplace_back(type);
    },
};

// An offer is announced before it is known whether it belongs to a drag or to the clipboard, so it
// is tracked at once and gets its role later. Handlers with nothing to do still need a body, since
// libwayland aborts on a null listener entry.
const wl_data_device_listener WaylandClipboard::kDeviceListener{
    [](void* data, wl_data_device*, wl_data_offer* offer) {
        auto* self = static_cast<WaylandClipboard*>(data);
        wl_data_offer_add_listener(offer, &kOfferListener, self->Track(offer, false));
    },
    // A drag over our windows: we take no drops, and its offer goes when it leaves.
    [](void* data, wl_data_device*, std::uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer* offer) {
        static_cast<WaylandClipboard*>(data)->m_dragOffer = offer;
    },
    [](void* data, wl_data_device*) {
        auto* self = static_cast<WaylandClipboard*>(data);
        if (self->m_dragOffer)
            self->Forget(self->m_dragOffer);
        self->m_dragOffer = nullptr;
    },
    [](void*, wl_data_device*, std::uint32_t, wl_fixed_t, wl_fixed_t) {},
    [](void* data, wl_data_device*) {
        auto* self = static_cast<WaylandClipboard*>(data);
        if (self->m_dragOffer)
            self->Forget(self->m_dragOffer);
        self->m_dragOffer = nullptr;
    },
    [](void* data, wl_data_device*, wl_data_offer* offer) { static_cast<WaylandClipboard*>(data)->Selected(false, offer); },
};

const zwp_primary_selection_device_v1_listener WaylandClipboard::kPrimaryDeviceListener{
    [](void* data, zwp_primary_selection_device_v1*, zwp_primary_selection_offer_v1* offer) {
        auto* self = static_cast<WaylandClipboard*>(data);
        zwp_primary_selection_offer_v1_add_listener(offer, &kPrimaryOfferListener, self->Track(offer, true));
    },
    [](void* data, zwp_primary_selection_device_v1*, zwp_primary_selection_offer_v1* offer) {
        static_cast<WaylandClipboard*>(data)->Selected(true, offer);
    },
};

// A send event hands us the descriptor, so both paths must see it closed: Send takes it over, and
// the else branch closes it at once, which the reader sees as an empty text. The requested type is
// ignored because the same UTF-8 bytes serve them all.
const wl_data_source_listener WaylandClipboard::kSourceListener{
    [](void*, wl_data_source*, const char*) {}, // target
    [](void* data, wl_data_source* source, const char*, std::int32_t fd) {
        auto* self = static_cast<WaylandClipboard*>(data);
        if (self->m_clipboard.source == source && self->m_clipboard.text)
            self->Send(self->m_clipboard.text, fd);
        else
            close(fd);
    },
    [](void* data, wl_data_source* source) { static_cast<WaylandClipboard*>(data)->SourceCancelled(false, source); },
};

// Works like the clipboard's listener but checks m_primary, so the text of one selection is not
// sent for the other.
const zwp_primary_selection_source_v1_listener WaylandClipboard::kPrimarySourceListener{
    [](void* data, zwp_primary_selection_source_v1* source, const char*, std::int32_t fd) {
        auto* self = static_cast<WaylandClipboard*>(data);
        if (self->m_primary.source == source && self->m_primary.text)
            self->Send(self->m_primary.text, fd);
        else
            close(fd);
    },
    [](void* data, zwp_primary_selection_source_v1* source) {
        static_cast<WaylandClipboard*>(data)->SourceCancelled(true, source);
    },
};

WaylandClipboard::WaylandClipboard(WaylandConnection& connection, WaylandShared& shared, WaitSet& waits)
    : m_connection(connection), m_shared(shared), m_waits(waits)
{
    if (connection.DataDeviceManager() && connection.Seat()) {
        m_device = wl_data_device_manager_get_data_device(connection.DataDeviceManager(), connection.Seat());
        wl_data_device_add_listener(m_device, &kDeviceListener, this);
    }
    if (connection.PrimarySelectionManager() && connection.Seat()) {
        m_primaryDevice =
            zwp_primary_selection_device_manager_v1_get_device(connection.PrimarySelectionManager(), connection.Seat());
        zwp_primary_selection_device_v1_add_listener(m_primaryDevice, &kPrimaryDeviceListener, this);
    }
}

WaylandClipboard::~WaylandClipboard()
{
    m_transfers.clear();
    for (const auto& o : m_offers)
        DestroyOffer(*o);
    DestroySource(false, m_clipboard.source);
    DestroySource(true, m_primary.source);
    if (m_device)
        wl_data_device_destroy(m_device);
    if (m_primaryDevice)
        zwp_primary_selection_device_v1_destroy(m_primaryDevice);
}

// The Offer lives on the heap because its address becomes the listener's data and a Side's
// pointer, so it has to stay put when m_offers grows.
WaylandClipboard::Offer* WaylandClipboard::Track(void* proxy, bool primary)
{
    auto offer = std::make_unique<Offer>();
    offer->proxy = proxy;
    offer->primary = primary;
    m_offers.push_back(std::move(offer));
    return m_offers.back().get();
}

// The proxy is an untyped pointer, so the flag stored by Track decides which protocol's destroy
// call fits.
void WaylandClipboard::DestroyOffer(const Offer& offer)
{
    if (offer.primary)
        zwp_primary_selection_offer_v1_destroy(static_cast<zwp_primary_selection_offer_v1*>(offer.proxy));
    else
        wl_data_offer_destroy(static_cast<wl_data_offer*>(offer.proxy));
}

// Side pointers are cleared first, as the erase frees the record they point to. An unknown proxy
// changes nothing.
void WaylandClipboard::Forget(void* proxy)
{
    const auto found = std::find_if(m_offers.begin(), m_offers.end(), [proxy](const auto& o) { return o->proxy == proxy; });
    if (found == m_offers.end())
        return;
    for (Side* side : {&m_clipboard, &m_primary})
        if (side->offer == found->get())
            side->offer = nullptr;
    DestroyOffer(**found);
    m_offers.erase(found);
}

// The previous offer is destroyed unless the same one is named again. A null proxy means that
// nothing is selected: it matches no tracked offer, so side.offer stays null and Read has nobody
// to ask.
void WaylandClipboard::Selected(bool primary, void* proxy)
{
    Side& side = primary ? m_primary : m_clipboard;
    if (side.offer && side.offer->proxy != proxy)
        Forget(side.offer->proxy);
    side.offer = nullptr;
    for (const auto& o : m_offers)
        if (o->proxy == proxy)
            side.offer = o.get();
}

// ---- 2. Reading what others offer ---------------------------------------------------

const char* WaylandClipboard::TextTypeOf(const Offer* offer)
{
    if (!offer)
        return nullptr;
    for (const char* wanted : kTextTypes)
        if (std::find(offer->types.begin(), offer->types.end(), wanted) != offer->types.end())
            return wanted;
    return nullptr;
}

bool WaylandClipboard::HasText(ClipboardKind kind)
{
    Side& side = SideOf(kind);
    if (side.source && side.text)
        return !side.text->empty();
    return TextTypeOf(side.offer) != nullptr;
}

std::optional<std::string> WaylandClipboard::Read(ClipboardKind kind)
{
    Side& side = SideOf(kind);
    // What we offer ourselves needs no trip through the compositor.
    if (side.source && side.text)
        return *side.text;
    const char* type = TextTypeOf(side.offer);
    if (!type)
        return std::nullopt;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return std::nullopt;
    if (side.offer->primary)
        zwp_primary_selection_offer_v1_receive(static_cast<zwp_primary_selection_offer_v1*>(side.offer->proxy), type,
                                               pipeFds[1]);
    else
        wl_data_offer_receive(static_cast<wl_data_offer*>(side.offer->proxy), type, pipeFds[1]);
    close(pipeFds[1]);
    wl_display_flush(m_connection.Display());
    // Events from the compositor wait in the connection meanwhile, input
    // among them, and are taken in order once the read is over.
    return ReadPipe(pipeFds[0], m_waits);
}

std::optional<std::string> WaylandClipboard::ReadPipe(int fd, WaitSet& waits)
{
    const Clock& clock = waits.GetClock();
    std::string text;
    const Millis end = clock.Now() + kReadWithin;
    Millis stall = clock.Now() + kReadSilence;
    char chunk[65536];
    const auto give_up = [fd] {
        close(fd);
        return std::nullopt;
    };
    for (;;) {
        const Millis deadline = std::min(end, stall);
        if (clock.Now() >= deadline)
            return give_up();
        if (!waits.WaitAlone(fd, kWaitRead, deadline))
            continue;
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            break;
        if (text.size() + static_cast<std::size_t>(got) > kReadMostBytes)
            return give_up();
        text.append(chunk, static_cast<std::size_t>(got));
        stall = clock.Now() + kReadSilence;
    }
    close(fd);
    return text;
}

// ---- 3. Offering our own text -------------------------------------------------------

void WaylandClipboard::DestroySource(bool primary, void* source)
{
    if (!source)
        return;
    if (primary)
        zwp_primary_selection_source_v1_destroy(static_cast<zwp_primary_selection_source_v1*>(source));
    else
        wl_data_source_destroy(static_cast<wl_data_source*>(source));
}

// Without the matching device nothing changes, not even the stored text. Transfers share ownership
// of their text, so a reader halfway through the old one still gets the rest after side.text is
// replaced.
void WaylandClipboard::Own(ClipboardKind kind, std::string utf8)
{
    const bool primary = kind == ClipboardKind::Primary;
    Side& side = SideOf(kind);
    if (primary ? !m_primaryDevice : !m_device)
        return;
    DestroySource(primary, side.source);
    side.source = nullptr;
    side.text = std::make_shared<const std::string>(std::move(utf8));
    if (primary) {
        auto* source = zwp_primary_selection_device_manager_v1_create_source(m_connection.PrimarySelectionManager());
        zwp_primary_selection_source_v1_add_listener(source, &kPrimarySourceListener, this);
        for (const char* type : kTextTypes)
            zwp_primary_selection_source_v1_offer(source, type);
        // The types are offered before this request, as the compositor may announce the source to
        // others once it is set. The serial ties the request to an input event, and the compositor
        // may refuse one it does not accept.
        zwp_primary_selection_device_v1_set_selection(m_primaryDevice, source, m_shared.pressSerial);
        side.source = source;
    } else {
        wl_data_source* source = wl_data_device_manager_create_data_source(m_connection.DataDeviceManager());
        wl_data_source_add_listener(source, &kSourceListener, this);
        for (const char* type : kTextTypes)
            wl_data_source_offer(source, type);
        wl_data_device_set_selection(m_device, source, m_shared.pressSerial);
        side.source = source;
    }
}

void WaylandClipboard::SourceCancelled(bool primary, void* source)
{
    // Another program took the selection, or the compositor refused ours.
    Side& side = primary ? m_primary : m_clipboard;
    DestroySource(primary, source);
    // With source and text cleared, Read turns to side.offer again instead of answering with our
    // old text.
    if (side.source == source) {
        side.source = nullptr;
        side.text.reset();
    }
}

void WaylandClipboard::Send(const std::shared_ptr<const std::string>& text, int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    auto transfer = std::make_unique<Transfer>(*this, fd, text);
    // Most texts fit in the pipe at once.
    if (transfer->Write())
        m_transfers.push_back(std::move(transfer));
}

void WaylandClipboard::EndTransfer(const Transfer* transfer)
{
    std::erase_if(m_transfers, [transfer](const auto& t) { return t.get() == transfer; });
}

WaylandClipboard::Transfer::Transfer(WaylandClipboard& clipboard, int fd, std::shared_ptr<const std::string> text)
    : WaitPart(clipboard.m_waits), m_clipboard(clipboard), m_fd(fd), m_text(std::move(text)),
      m_deadline(clipboard.m_waits.GetClock().Now() + kStaleTransfer)
{
}

WaylandClipboard::Transfer::~Transfer() { close(m_fd); }

bool WaylandClipboard::Transfer::Write()
{
    while (m_written < m_text->size()) {
        const ssize_t put = write(m_fd, m_text->data() + m_written, m_text->size() - m_written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && errno == EAGAIN)
            return true;
        if (put <= 0)
            return false;
        m_written += static_cast<std::size_t>(put);
        m_deadline = Waits().GetClock().Now() + kStaleTransfer;
    }
    return false;
}

void WaylandClipboard::Transfer::Ready(unsigned found)
{
    // A reader that is gone, or one that took nothing in time, ends it, as
    // does the last byte; this object goes with it.
    const bool more = !(found & kWaitClosed) && found && Write();
    if (!more)
        m_clipboard.EndTransfer(this);
}
