#pragma once

// The clipboard and the primary selection on Wayland: what other programs
// offer (wl_data_device, and zwp_primary_selection where the compositor has
// it) read through a pipe with a deadline, and our own text offered to
// them, written into their pipes as they can take it, without blocking.
// Both wait in the thread's wait, on its clock: a read waits on its pipe
// alone, and each text going out is a part that wakes when its pipe takes
// more.

#include "platform/win/clipboard_limits.h"
#include "platform/win/host.h"
#include "platform/win/wait_set.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class WaylandConnection;
struct WaylandShared;
struct wl_data_device;
struct wl_data_offer;
struct wl_data_source;
struct zwp_primary_selection_device_v1;
struct zwp_primary_selection_offer_v1;
struct zwp_primary_selection_source_v1;

class WaylandClipboard {
public:
    // Every deadline and cap of a transfer, both ways, in one place.
    //
    // Reading another program's text, within the limits that every back
    // end keeps: a read waits kReadSilence for a source that sends nothing
    // (at the start and between two pieces), ends at kReadWithin however
    // it trickles, and is refused once it has sent more than
    // kReadMostBytes.
    static constexpr std::size_t kReadMostBytes = kClipboardReadMostBytes;
    static constexpr Millis kReadSilence = kClipboardReadSilence;
    static constexpr Millis kReadWithin = kClipboardReadWithin;
    // A program that takes nothing of our text for this long is given up.
    static constexpr Millis kStaleTransfer = 2000;

    WaylandClipboard(WaylandConnection& connection, WaylandShared& shared, WaitSet& waits);
    ~WaylandClipboard();
    WaylandClipboard(const WaylandClipboard&) = delete;
    WaylandClipboard& operator=(const WaylandClipboard&) = delete;

    std::optional<std::string> Read(ClipboardKind kind);
    // Whether the selection offers text: from the types it offers, with no
    // read.
    bool HasText(ClipboardKind kind);
    void Own(ClipboardKind kind, std::string utf8);

    // Another program's text from the read end of its pipe, which it writes
    // and closes: nothing when it stalls, trickles past the read's deadline
    // or sends more than a read takes, and what it sent so far is not used.
    // Takes the descriptor.
    static std::optional<std::string> ReadPipe(int fd, WaitSet& waits);
    // Texts of ours that other programs are reading now.
    std::size_t Serving() const { return m_transfers.size(); }

private:
    struct Offer {
        void* proxy = nullptr; // wl_data_offer or zwp_primary_selection_offer_v1
        bool primary = false;
        std::vector<std::string> types;
    };
    // Our text going to another program through its pipe: written when the
    // pipe has room, and given up when the reader takes nothing for
    // kStaleTransfer.
    class Transfer final : public WaitPart {
    public:
        Transfer(WaylandClipboard& clipboard, int fd, std::shared_ptr<const std::string> text);
        ~Transfer() override;
        // Writes what the pipe takes: false once the transfer is over.
        bool Write();

    private:
        WaitInterest Interest() override { return {m_fd, kWaitWrite, m_deadline}; }
        void Ready(unsigned found) override;

        WaylandClipboard& m_clipboard;
        int m_fd;
        std::shared_ptr<const std::string> m_text;
        std::size_t m_written = 0;
        Millis m_deadline;
    };
    struct Side {
        Offer* offer = nullptr; // what another program offers now
        void* source = nullptr; // ours, while we own the selection
        std::shared_ptr<const std::string> text;
    };

    Offer* Track(void* proxy, bool primary);
    // The best text type that the offer has; null when it has none.
    static const char* TextTypeOf(const Offer* offer);
    void Forget(void* proxy);
    void Selected(bool primary, void* proxy);
    void Send(const std::shared_ptr<const std::string>& text, int fd);
    void EndTransfer(const Transfer* transfer);
    void SourceCancelled(bool primary, void* source);
    static void DestroyOffer(const Offer& offer);
    static void DestroySource(bool primary, void* source);
    Side& SideOf(ClipboardKind kind) { return kind == ClipboardKind::Primary ? m_primary : m_clipboard; }

    static const struct wl_data_device_listener kDeviceListener;
    static const struct wl_data_offer_listener kOfferListener;
    static const struct wl_data_source_listener kSourceListener;
    static const struct zwp_primary_selection_device_v1_listener kPrimaryDeviceListener;
    static const struct zwp_primary_selection_offer_v1_listener kPrimaryOfferListener;
    static const struct zwp_primary_selection_source_v1_listener kPrimarySourceListener;

    WaylandConnection& m_connection;
    WaylandShared& m_shared;
    WaitSet& m_waits;
    wl_data_device* m_device = nullptr;
    zwp_primary_selection_device_v1* m_primaryDevice = nullptr;
    std::vector<std::unique_ptr<Offer>> m_offers;
    wl_data_offer* m_dragOffer = nullptr;
    Side m_clipboard, m_primary;
    std::vector<std::unique_ptr<Transfer>> m_transfers;
};
