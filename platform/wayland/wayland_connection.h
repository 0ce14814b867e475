#pragma once

// The connection to a Wayland compositor and the globals it offers: the
// core ones every compositor has (compositor, shared memory, xdg_wm_base)
// and those the back end uses where they are offered (seat, data device,
// primary selection, decorations, viewporter, fractional scale,
// activation, dialogs, GNOME's window hints). Outputs are followed as they come and go, with their scale
// and size.

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct xdg_wm_base;
struct zxdg_decoration_manager_v1;
struct wp_viewporter;
struct wp_fractional_scale_manager_v1;
struct xdg_activation_v1;
struct zwp_primary_selection_device_manager_v1;
struct wp_cursor_shape_manager_v1;
struct xdg_wm_dialog_v1;
struct gtk_shell1;

struct WaylandOutput {
    wl_output* output = nullptr;
    std::uint32_t name = 0;
    int scale = 1;
    int width = 0, height = 0; // the current mode, in the output's pixels
};

class WaylandConnection {
public:
    // Connects to $WAYLAND_DISPLAY and learns the globals; nothing, with
    // the reason in `error`, when there is no compositor or it lacks what
    // every window needs.
    static std::unique_ptr<WaylandConnection> Open(std::string& error);
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* Display() const { return m_display; }
    int FileDescriptor() const { return wl_display_get_fd(m_display); }

    wl_compositor* Compositor() const { return m_compositor; }
    wl_shm* Shm() const { return m_shm; }
    xdg_wm_base* WmBase() const { return m_wmBase; }
    wl_seat* Seat() const { return m_seat; }
    std::uint32_t SeatVersion() const { return m_seatVersion; }
    // What the seat has (WL_SEAT_CAPABILITY_POINTER, _KEYBOARD), as last told.
    std::uint32_t SeatCapabilities() const { return m_seatCapabilities; }
    wl_data_device_manager* DataDeviceManager() const { return m_dataDeviceManager; }
    zwp_primary_selection_device_manager_v1* PrimarySelectionManager() const { return m_primaryManager; }
    zxdg_decoration_manager_v1* DecorationManager() const { return m_decorationManager; }
    wp_viewporter* Viewporter() const { return m_viewporter; }
    wp_fractional_scale_manager_v1* FractionalScaleManager() const { return m_fractionalScaleManager; }
    xdg_activation_v1* Activation() const { return m_activation; }
    wp_cursor_shape_manager_v1* CursorShapeManager() const { return m_cursorShapeManager; }
    xdg_wm_dialog_v1* DialogManager() const { return m_dialogManager; }
    // GNOME's own window hints, where mutter offers them.
    gtk_shell1* GtkShell() const { return m_gtkShell; }

    const std::vector<WaylandOutput>& Outputs() const { return m_outputs; }
    const WaylandOutput* FindOutput(const wl_output* output) const;
    // The largest integer scale of the outputs, 1 when there are none.
    int LargestOutputScale() const;

    // Told when an output came, went or changed its scale or size, and
    // when the seat gained or lost its pointer or keyboard.
    std::function<void()> onOutputsChanged;
    std::function<void()> onSeatChanged;

private:
    WaylandConnection() = default;
    void Bind(wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version);
    void Unbind(std::uint32_t name);

    static const wl_registry_listener kRegistryListener;
    static const wl_output_listener kOutputListener;
    static const wl_seat_listener kSeatListener;

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_compositor* m_compositor = nullptr;
    wl_shm* m_shm = nullptr;
    xdg_wm_base* m_wmBase = nullptr;
    wl_seat* m_seat = nullptr;
    std::uint32_t m_seatVersion = 0;
    std::uint32_t m_seatCapabilities = 0;
    wl_data_device_manager* m_dataDeviceManager = nullptr;
    zwp_primary_selection_device_manager_v1* m_primaryManager = nullptr;
    zxdg_decoration_manager_v1* m_decorationManager = nullptr;
    wp_viewporter* m_viewporter = nullptr;
    wp_fractional_scale_manager_v1* m_fractionalScaleManager = nullptr;
    xdg_activation_v1* m_activation = nullptr;
    wp_cursor_shape_manager_v1* m_cursorShapeManager = nullptr;
    xdg_wm_dialog_v1* m_dialogManager = nullptr;
    gtk_shell1* m_gtkShell = nullptr;
    std::vector<WaylandOutput> m_outputs;
};
