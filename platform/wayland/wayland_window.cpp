// A top-level window of the model on Wayland: an xdg-shell toplevel, or a
// popup beside its anchor, with the decorations, modality and hints that its
// description asks for, its buffers at the output's scale, and moves and
// resizes that the compositor runs.
//
//   1. The compositor's events
//   2. Making and showing
//   3. Pixels
//   4. Moving and sizing

#include "platform/wayland/wayland_window.h"

#include "platform/paint/framebuffer.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/win/input.h"

#include "fractional-scale-v1-client-protocol.h"
#include "gtk-shell-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-dialog-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool IsPopupKind(WindowKind kind)
{
    return kind == WindowKind::PopupMenu || kind == WindowKind::DropDownList || kind == WindowKind::ToolTip;
}

} // namespace

// ---- 1. The compositor's events -----------------------------------------------------

const zxdg_toplevel_decoration_v1_listener WaylandWindow::kDecorationListener{
    // configure: who draws the frame, as the compositor decided. Where it
    // draws it (a tiling compositor does), the window draws no caption of
    // its own beside it.
    [](void* data, zxdg_toplevel_decoration_v1*, std::uint32_t mode) {
        InputFrameDrawnByDesktop(static_cast<WaylandWindow*>(data)->Handle(),
                                 mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    },
};

const wl_surface_listener WaylandWindow::kSurfaceListener{
    [](void* data, wl_surface*, wl_output* output) {
        auto* self = static_cast<WaylandWindow*>(data);
        self->m_outputs.push_back(output);
        if (self->m_shared.scaleChanged)
            self->m_shared.scaleChanged();
    },
    [](void* data, wl_surface*, wl_output* output) {
        auto* self = static_cast<WaylandWindow*>(data);
        std::erase(self->m_outputs, output);
        if (self->m_shared.scaleChanged)
            self->m_shared.scaleChanged();
    },
};

const xdg_surface_listener WaylandWindow::kXdgSurfaceListener{
    [](void* data, xdg_surface*, std::uint32_t serial) { static_cast<WaylandWindow*>(data)->Configured(serial); },
};

const xdg_toplevel_listener WaylandWindow::kToplevelListener{
    // configure: a size the compositor would like (ignored by a window that
    // keeps its size) and the states, applied with the surface's configure.
    [](void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array* states) {
        auto* self = static_cast<WaylandWindow*>(data);
        self->m_pendingSize = {width, height};
        self->m_pendingActivated = false;
        const auto* state = static_cast<const std::uint32_t*>(states->data);
        for (std::size_t i = 0; i < states->size / sizeof *state; ++i)
            if (state[i] == XDG_TOPLEVEL_STATE_ACTIVATED)
                self->m_pendingActivated = true;
    },
    [](void* data, xdg_toplevel*) { InputCloseRequest(static_cast<WaylandWindow*>(data)->Handle()); },
    // configure_bounds: the largest size that would fit; the window keeps
    // its own.
    [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
    // wm_capabilities: what the compositor can do with the window, sent
    // before its first configure. Without it (an older compositor) the
    // window learns by asking.
    [](void* data, xdg_toplevel*, wl_array* capabilities) {
        auto* self = static_cast<WaylandWindow*>(data);
        self->m_canMinimize = false;
        const auto* capability = static_cast<const std::uint32_t*>(capabilities->data);
        for (std::size_t i = 0; i < capabilities->size / sizeof *capability; ++i)
            if (capability[i] == XDG_TOPLEVEL_WM_CAPABILITIES_MINIMIZE)
                self->m_canMinimize = true;
    },
};

const xdg_popup_listener WaylandWindow::kPopupListener{
    // configure: where the compositor put the popup, from the parent's top
    // left, after any flip or slide; the model hit-tests there.
    [](void* data, xdg_popup*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t) {
        auto* self = static_cast<WaylandWindow*>(data);
        const POINT at = self->ToDevice(x, y);
        const RECT& now = self->m_description.rect;
        const RECT placed{self->m_parentRect.left + at.x, self->m_parentRect.top + at.y,
                          self->m_parentRect.left + at.x + now.Width(), self->m_parentRect.top + at.y + now.Height()};
        if (placed != now) {
            self->m_description.rect = placed;
            InputWindowPlaced(self->Handle(), placed);
        }
    },
    [](void* data, xdg_popup*) { static_cast<WaylandWindow*>(data)->PopupDone(); },
    // repositioned: answers a reposition, which this back end never asks.
    [](void*, xdg_popup*, std::uint32_t) {},
};

const wp_fractional_scale_v1_listener WaylandWindow::kFractionalScaleListener{
    [](void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
        auto* self = static_cast<WaylandWindow*>(data);
        self->m_preferredScale = static_cast<int>(scale);
        if (self->m_shared.scaleChanged)
            self->m_shared.scaleChanged();
    },
};

// ---- 2. Making and showing ----------------------------------------------------------

WaylandWindow::WaylandWindow(WaylandShared& shared, const WindowDescription& description)
    : m_shared(shared), m_description(description), m_buffers(shared.connection.Shm())
{
    WaylandConnection& c = shared.connection;
    m_surface = wl_compositor_create_surface(c.Compositor());
    wl_surface_add_listener(m_surface, &kSurfaceListener, this);
    if (c.Viewporter())
        m_viewport = wp_viewporter_get_viewport(c.Viewporter(), m_surface);
    if (c.FractionalScaleManager() && !IsPopup()) {
        m_fractionalScale = wp_fractional_scale_manager_v1_get_fractional_scale(c.FractionalScaleManager(), m_surface);
        wp_fractional_scale_v1_add_listener(m_fractionalScale, &kFractionalScaleListener, this);
    }
    if (description.kind == WindowKind::ToolTip) {
        // A tip takes no input: the pointer over it is over what lies below.
        wl_region* none = wl_compositor_create_region(c.Compositor());
        wl_surface_set_input_region(m_surface, none);
        wl_region_destroy(none);
    }
}

WaylandWindow::~WaylandWindow()
{
    Hide();
    if (m_fractionalScale)
        wp_fractional_scale_v1_destroy(m_fractionalScale);
    if (m_viewport)
        wp_viewport_destroy(m_viewport);
    if (m_gtkSurface)
        gtk_surface1_destroy(m_gtkSurface);
    wl_surface_destroy(m_surface);
}

bool WaylandWindow::IsPopup() const { return IsPopupKind(m_description.kind); }

bool WaylandWindow::Grabs() const
{
    return m_description.kind == WindowKind::PopupMenu || m_description.kind == WindowKind::DropDownList;
}

void WaylandWindow::Update(const WindowDescription& description, WaylandWindow* owner)
{
    const WindowDescription before = std::exchange(m_description, description);
    if (!description.visible) {
        Hide();
        return;
    }
    // A popup that moves while it shows opens anew where it now belongs.
    if (Shown() && IsPopup() && (description.rect != before.rect || description.anchor != before.anchor))
        Hide();
    if (!Shown()) {
        Show(owner);
        return;
    }
    if (m_toplevel) {
        if (description.title != before.title || description.owner != before.owner ||
            description.resizable != before.resizable || description.rect.Width() != before.rect.Width() ||
            description.rect.Height() != before.rect.Height())
            SetToplevelHints(owner);
        if (description.modal != before.modal)
            SetDialogModality();
        if (description.minimized && !before.minimized)
            Minimize();
    }
}

void WaylandWindow::Minimize()
{
    // A window is minimized when the compositor hides it, and Wayland has
    // no word for that: where the compositor says it cannot minimize, the
    // window is not asked to; where it does not say, a round trip tells
    // whether the window kept the keyboard, which a window the compositor
    // hid does not. Either way a window left on the screen is restored at
    // once, and its minimized look is never shown (Present).
    if (m_canMinimize == false) {
        InputRestore(Handle());
        return;
    }
    xdg_toplevel_set_minimized(m_toplevel);
    if (m_canMinimize)
        return;
    static const wl_callback_listener listener{
        [](void* data, wl_callback* callback, std::uint32_t) {
            auto* self = static_cast<WaylandWindow*>(data);
            wl_callback_destroy(callback);
            self->m_minimizeCheck = nullptr;
            if (self->m_description.minimized && self->m_activated)
                InputRestore(self->Handle());
        },
    };
    if (m_minimizeCheck)
        wl_callback_destroy(m_minimizeCheck);
    m_minimizeCheck = wl_display_sync(m_shared.connection.Display());
    wl_callback_add_listener(m_minimizeCheck, &listener, this);
}

void WaylandWindow::Show(WaylandWindow* owner)
{
    if (IsPopup()) {
        if (!owner || !owner->Shown())
            return; // nothing to open beside
        m_grabRefused = false;
        MakePopup(*owner, Grabs());
    } else {
        MakeToplevel(owner);
    }
    m_configured = false;
    // The first commit carries no buffer: the compositor answers with the
    // configure that the first frame waits for.
    wl_surface_commit(m_surface);
}

void WaylandWindow::Hide()
{
    if (m_minimizeCheck) {
        wl_callback_destroy(m_minimizeCheck);
        m_minimizeCheck = nullptr;
    }
    if (!m_xdgSurface)
        return;
    if (m_dialog)
        xdg_dialog_v1_destroy(m_dialog);
    if (m_decoration)
        zxdg_toplevel_decoration_v1_destroy(m_decoration);
    if (m_toplevel)
        xdg_toplevel_destroy(m_toplevel);
    if (m_popup)
        xdg_popup_destroy(m_popup);
    xdg_surface_destroy(m_xdgSurface);
    m_decoration = nullptr;
    m_dialog = nullptr;
    m_toplevel = nullptr;
    m_popup = nullptr;
    m_popupParent = nullptr;
    m_xdgSurface = nullptr;
    m_configured = false;
    // Without its buffer the surface can take a role again when it next shows.
    wl_surface_attach(m_surface, nullptr, 0, 0);
    wl_surface_commit(m_surface);
    if (std::exchange(m_activated, false) && m_shared.activationChanged)
        m_shared.activationChanged();
}

void WaylandWindow::MakeToplevel(WaylandWindow* owner)
{
    WaylandConnection& c = m_shared.connection;
    m_xdgSurface = xdg_wm_base_get_xdg_surface(c.WmBase(), m_surface);
    xdg_surface_add_listener(m_xdgSurface, &kXdgSurfaceListener, this);
    m_toplevel = xdg_surface_get_toplevel(m_xdgSurface);
    xdg_toplevel_add_listener(m_toplevel, &kToplevelListener, this);
    xdg_toplevel_set_app_id(m_toplevel, m_shared.applicationId.c_str());
    if (c.DecorationManager()) {
        // The model draws the frame, caption and buttons, and asks the
        // compositor to draw none; it follows the compositor's answer.
        m_decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(c.DecorationManager(), m_toplevel);
        zxdg_toplevel_decoration_v1_add_listener(m_decoration, &kDecorationListener, this);
        zxdg_toplevel_decoration_v1_set_mode(m_decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
    }
    SetToplevelHints(owner);
    if (owner && c.DialogManager()) {
        // The About box and the message boxes: the compositor may keep them
        // over their window, and show that the window waits on a modal one.
        m_dialog = xdg_wm_dialog_v1_get_xdg_dialog(c.DialogManager(), m_toplevel);
        SetDialogModality();
    } else if (owner && c.GtkShell() && !m_gtkSurface) {
        // GNOME's hint does the same where there is no xdg-dialog; mutter
        // then centres the box over its window. It belongs to the surface
        // for the surface's life, and is told the modality once the
        // compositor has made the window (at its first configure).
        m_gtkSurface = gtk_shell1_get_gtk_surface(c.GtkShell(), m_surface);
    }
}

void WaylandWindow::SetDialogModality()
{
    if (m_dialog) {
        if (m_description.modal)
            xdg_dialog_v1_set_modal(m_dialog);
        else
            xdg_dialog_v1_unset_modal(m_dialog);
    } else if (m_gtkSurface && m_toplevel && m_configured) {
        if (m_description.modal)
            gtk_surface1_set_modal(m_gtkSurface);
        else
            gtk_surface1_unset_modal(m_gtkSurface);
    }
}

void WaylandWindow::SetToplevelHints(WaylandWindow* owner)
{
    xdg_toplevel_set_title(m_toplevel, m_description.title.c_str());
    xdg_toplevel_set_parent(m_toplevel, owner && owner->m_toplevel ? owner->m_toplevel : nullptr);
    SetToplevelSize();
}

void WaylandWindow::SetWindowGeometry()
{
    // The geometry must lie within the surface's pixels when it is applied:
    // it is given from the first configure on, which the first buffer follows,
    // never with the bare first commit that asks for that configure.
    if (m_configured)
        xdg_surface_set_window_geometry(m_xdgSurface, 0, 0, std::max(1, Logical(m_description.rect.Width())),
                                        std::max(1, Logical(m_description.rect.Height())));
}

void WaylandWindow::SetToplevelSize()
{
    const int width = Logical(m_description.rect.Width()), height = Logical(m_description.rect.Height());
    SetWindowGeometry();
    if (!m_description.resizable) {
        xdg_toplevel_set_min_size(m_toplevel, width, height);
        xdg_toplevel_set_max_size(m_toplevel, width, height);
    } else {
        xdg_toplevel_set_min_size(m_toplevel, 0, 0);
        xdg_toplevel_set_max_size(m_toplevel, 0, 0);
    }
}

void WaylandWindow::MakePopup(WaylandWindow& parent, bool grab)
{
    WaylandConnection& c = m_shared.connection;
    m_popupParent = &parent;
    m_parentRect = parent.m_description.rect;
    const RECT& r = m_description.rect;
    // The popup opens beside what it belongs to (a list under its box, a
    // menu under its item on the bar), or at its own corner; where there is
    // no room the compositor flips it to the other side or slides it in.
    const RECT anchor = m_description.anchor.IsEmpty() ? RECT{r.left, r.top, r.left + 1, r.top + 1}
                                                       : m_description.anchor;
    const double s = m_shared.scale;
    const int anchorLeft = static_cast<int>(std::floor((anchor.left - m_parentRect.left) / s));
    const int anchorTop = static_cast<int>(std::floor((anchor.top - m_parentRect.top) / s));
    const int anchorWidth = std::max(1, Logical(anchor.Width()));
    const int anchorHeight = std::max(1, Logical(anchor.Height()));
    const bool below = !m_description.anchor.IsEmpty();
    xdg_positioner* positioner = xdg_wm_base_create_positioner(c.WmBase());
    xdg_positioner_set_size(positioner, std::max(1, Logical(r.Width())), std::max(1, Logical(r.Height())));
    xdg_positioner_set_anchor_rect(positioner, anchorLeft, anchorTop, anchorWidth, anchorHeight);
    xdg_positioner_set_anchor(positioner, below ? XDG_POSITIONER_ANCHOR_BOTTOM_LEFT : XDG_POSITIONER_ANCHOR_TOP_LEFT);
    xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
    const int offsetX = static_cast<int>(std::lround((r.left - anchor.left) / s));
    const int offsetY = static_cast<int>(std::lround((r.top - (below ? anchor.bottom : anchor.top)) / s));
    xdg_positioner_set_offset(positioner, offsetX, offsetY);
    xdg_positioner_set_constraint_adjustment(positioner, XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y |
                                                             XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X |
                                                             XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y);
    m_xdgSurface = xdg_wm_base_get_xdg_surface(c.WmBase(), m_surface);
    xdg_surface_add_listener(m_xdgSurface, &kXdgSurfaceListener, this);
    m_popup = xdg_surface_get_popup(m_xdgSurface, parent.m_xdgSurface, positioner);
    xdg_positioner_destroy(positioner);
    xdg_popup_add_listener(m_popup, &kPopupListener, this);
    // Menus and lists hold the pointer and keyboard while they show: a
    // click outside the program ends them.
    m_grabbing = grab && c.Seat() && m_shared.pressSerial;
    if (m_grabbing)
        xdg_popup_grab(m_popup, c.Seat(), m_shared.pressSerial);
}

void WaylandWindow::PopupDone()
{
    // A grab refused at once, before the popup was ever configured, is most
    // often a race that the user did not see: a key of the shortcut that
    // opened the menu was released before the compositor read the request,
    // and it checks against its latest serial. The menu opens again without
    // a grab: the keyboard still reaches it through the window, and a click
    // elsewhere ends it when the window loses activation.
    if (m_grabbing && !m_configured && !m_grabRefused && m_popupParent && m_popupParent->Shown()) {
        m_grabRefused = true;
        xdg_popup_destroy(m_popup);
        xdg_surface_destroy(m_xdgSurface);
        MakePopup(*m_popupParent, false);
        wl_surface_commit(m_surface);
        return;
    }
    // A click elsewhere or the compositor's own reasons end a menu or list
    // without a choice.
    InputCancelMode();
}

void WaylandWindow::Configured(std::uint32_t serial)
{
    xdg_surface_ack_configure(m_xdgSurface, serial);
    if (m_toplevel && m_pendingActivated != m_activated) {
        m_activated = m_pendingActivated;
        if (m_shared.activationChanged)
            m_shared.activationChanged();
    }
    // A window that may be sized takes the size the compositor asks for (the
    // user dragged an edge, a tiling layout); zero leaves it to us.
    if (m_toplevel && m_description.resizable && m_pendingSize.cx > 0 && m_pendingSize.cy > 0 &&
        (m_pendingSize.cx != Logical(m_description.rect.Width()) ||
         m_pendingSize.cy != Logical(m_description.rect.Height()))) {
        const POINT size = ToDevice(m_pendingSize.cx, m_pendingSize.cy);
        const RECT& r = m_description.rect;
        InputWindowPlaced(Handle(), {r.left, r.top, r.left + size.x, r.top + size.y});
    }
    if (!std::exchange(m_configured, true)) {
        SetWindowGeometry();
        InputExposed(Handle()); // the model presents the whole window again
        if (m_gtkSurface)
            SetDialogModality();
    }
}

// ---- 3. Pixels ----------------------------------------------------------------------

int WaylandWindow::Logical(int devicePixels) const
{
    return static_cast<int>(std::ceil(devicePixels / m_shared.scale - 1e-9));
}

POINT WaylandWindow::ToDevice(double x, double y) const
{
    return {static_cast<int>(std::floor(x * m_shared.scale)), static_cast<int>(std::floor(y * m_shared.scale))};
}

void WaylandWindow::ScaleChanged()
{
    if (m_toplevel)
        SetToplevelSize();
}

void WaylandWindow::Present(const Framebuffer& pixels, std::span<const RECT> changed)
{
    // A minimized window is the compositor's to hide: the model's picture
    // of it minimized is for no one. Restored, the model draws it whole.
    if (!m_xdgSurface || !m_configured || m_description.minimized)
        return;
    const double s = m_shared.scale;
    const int logicalWidth = Logical(pixels.Width()), logicalHeight = Logical(pixels.Height());
    const int integerScale = static_cast<int>(std::lround(s));
    const bool whole = std::abs(s - integerScale) < 1e-6 && integerScale >= 1;
    // The buffer covers whole logical pixels; the window's pixels sit at its
    // top left and the margin is transparent.
    const int bufferWidth = whole ? logicalWidth * integerScale : static_cast<int>(std::lround(logicalWidth * s));
    const int bufferHeight = whole ? logicalHeight * integerScale : static_cast<int>(std::lround(logicalHeight * s));
    wl_buffer* buffer = m_buffers.Prepare(pixels, changed, std::max(bufferWidth, pixels.Width()),
                                          std::max(bufferHeight, pixels.Height()));
    if (!buffer)
        return;
    if (whole || !m_viewport) {
        wl_surface_set_buffer_scale(m_surface, whole ? integerScale : 1);
        if (m_viewport)
            wp_viewport_set_destination(m_viewport, -1, -1);
    } else {
        wl_surface_set_buffer_scale(m_surface, 1);
        wp_viewport_set_destination(m_viewport, logicalWidth, logicalHeight);
    }
    wl_surface_attach(m_surface, buffer, 0, 0);
    for (const RECT& r : changed)
        wl_surface_damage_buffer(m_surface, r.left, r.top, r.Width(), r.Height());
    if (bufferWidth != m_opaqueWidth || bufferHeight != m_opaqueHeight) {
        // The window's own pixels are opaque; only the margin is not.
        m_opaqueWidth = bufferWidth;
        m_opaqueHeight = bufferHeight;
        wl_region* opaque = wl_compositor_create_region(m_shared.connection.Compositor());
        wl_region_add(opaque, 0, 0, static_cast<int>(pixels.Width() / s), static_cast<int>(pixels.Height() / s));
        wl_surface_set_opaque_region(m_surface, opaque);
        wl_region_destroy(opaque);
    }
    wl_surface_commit(m_surface);
}

// ---- 4. Moving and sizing -----------------------------------------------------------

bool WaylandWindow::BeginMove(wl_seat* seat, std::uint32_t serial)
{
    if (!m_toplevel)
        return false;
    xdg_toplevel_move(m_toplevel, seat, serial);
    return true;
}

bool WaylandWindow::BeginResize(wl_seat* seat, std::uint32_t serial, std::uint32_t edges)
{
    if (!m_toplevel || !m_description.resizable)
        return false;
    xdg_toplevel_resize(m_toplevel, seat, serial, edges);
    return true;
}
