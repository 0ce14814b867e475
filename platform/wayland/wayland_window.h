#pragma once

// One top-level window of the model on a Wayland compositor: a wl_surface
// whose role is an xdg_toplevel (the main window, dialogs and message
// boxes) or an xdg_popup (menus, drop-down lists and tips), made when the
// window shows and taken away when it hides. The model draws in device
// pixels at the display's scale; the surface is told its size in logical
// pixels, through the buffer scale or, at a fractional scale, a viewport.

#include "platform/wayland/wayland_buffers.h"
#include "platform/win/host.h"

#include <wayland-client.h>

#include <functional>
#include <optional>

class WaylandConnection;
struct xdg_surface;
struct xdg_toplevel;
struct xdg_popup;
struct zxdg_toplevel_decoration_v1;
struct xdg_dialog_v1;
struct gtk_surface1;
struct wp_viewport;
struct wp_fractional_scale_v1;

// What all windows of the host share: the connection, the scale, the
// application id, and the serial of the latest press that a popup's grab
// and an interactive move need.
struct WaylandShared {
    WaylandConnection& connection;
    std::string applicationId;
    double scale = 1.0;      // device pixels per logical pixel
    bool fractional = false; // the scale may be other than a whole number
    std::uint32_t pressSerial = 0;
    // A toplevel's "activated" state changed, or a window's preferred
    // scale or outputs did.
    std::function<void()> activationChanged;
    std::function<void()> scaleChanged;
};

class WaylandWindow {
public:
    WaylandWindow(WaylandShared& shared, const WindowDescription& description);
    ~WaylandWindow();
    WaylandWindow(const WaylandWindow&) = delete;
    WaylandWindow& operator=(const WaylandWindow&) = delete;

    HWND Handle() const { return m_description.window; }
    const WindowDescription& Description() const { return m_description; }
    wl_surface* Surface() const { return m_surface; }
    bool IsPopup() const;
    bool Grabs() const;
    bool Shown() const { return m_xdgSurface != nullptr; }
    bool Activated() const { return m_activated; }
    // The surface's preferred scale in 120ths, where the compositor says.
    std::optional<int> PreferredScale() const { return m_preferredScale; }
    const std::vector<wl_output*>& Outputs() const { return m_outputs; }

    // Makes the window match the description; `owner` is the window it
    // belongs to (a dialog's parent, a popup's parent), if it has one.
    void Update(const WindowDescription& description, WaylandWindow* owner);
    void Present(const Framebuffer& pixels, std::span<const RECT> changed);
    // The scale changed: the surface is told its new logical size with the
    // next frame, which the model draws at the new density.
    void ScaleChanged();

    // A move or size by the pointer, handed to the compositor.
    bool BeginMove(wl_seat* seat, std::uint32_t serial);
    bool BeginResize(wl_seat* seat, std::uint32_t serial, std::uint32_t edges);

    // The window a popup opened beside is gone.
    void ForgetParent(const WaylandWindow* gone)
    {
        if (m_popupParent == gone)
            m_popupParent = nullptr;
    }

    // A point on the surface, in logical pixels, in the model's pixels.
    POINT ToDevice(double x, double y) const;

private:
    void Show(WaylandWindow* owner);
    void Hide();
    void MakeToplevel(WaylandWindow* owner);
    void MakePopup(WaylandWindow& parent, bool grab);
    void PopupDone();
    void Minimize();
    void SetToplevelHints(WaylandWindow* owner);
    void SetToplevelSize();
    void SetWindowGeometry();
    void SetDialogModality();
    void Configured(std::uint32_t serial);
    int Logical(int devicePixels) const;

    static const wl_surface_listener kSurfaceListener;
    static const struct zxdg_toplevel_decoration_v1_listener kDecorationListener;
    static const struct xdg_surface_listener kXdgSurfaceListener;
    static const struct xdg_toplevel_listener kToplevelListener;
    static const struct xdg_popup_listener kPopupListener;
    static const struct wp_fractional_scale_v1_listener kFractionalScaleListener;

    WaylandShared& m_shared;
    WindowDescription m_description;
    wl_surface* m_surface = nullptr;
    wp_viewport* m_viewport = nullptr;
    wp_fractional_scale_v1* m_fractionalScale = nullptr;
    xdg_surface* m_xdgSurface = nullptr;
    xdg_toplevel* m_toplevel = nullptr;
    xdg_popup* m_popup = nullptr;
    zxdg_toplevel_decoration_v1* m_decoration = nullptr;
    xdg_dialog_v1* m_dialog = nullptr; // where the compositor knows dialogs
    gtk_surface1* m_gtkSurface = nullptr; // GNOME's hints, where there is no xdg-dialog
    WaylandBuffers m_buffers;
    bool m_configured = false;  // the first configure of this showing was acknowledged
    bool m_activated = false;
    bool m_pendingActivated = false;
    SIZE m_pendingSize{};
    int m_opaqueWidth = 0, m_opaqueHeight = 0; // the buffer size the opaque region was set for
    RECT m_parentRect;          // a popup's parent, where the model has it
    WaylandWindow* m_popupParent = nullptr;
    bool m_grabbing = false;     // this showing asked for a grab
    bool m_grabRefused = false;  // ... and the compositor refused it
    std::optional<int> m_preferredScale;
    // Whether the compositor can minimize the window, where it says.
    std::optional<bool> m_canMinimize;
    wl_callback* m_minimizeCheck = nullptr; // the round trip after a minimize

    std::vector<wl_output*> m_outputs;
};
