// The Wayland host: start-up, the wait, the seat, and the windows kept as
// the model describes them.
//
//   1. Start and end
//   2. The wait
//   3. What the model pushes
//   4. Activation and scale

#include "platform/wayland/wayland_host.h"

#include "platform/wayland/wayland_clipboard.h"
#include "platform/wayland/wayland_keyboard.h"
#include "platform/wayland/wayland_pointer.h"
#include "platform/win/display_dpi.h"
#include "platform/win/input.h"

#include "xdg-activation-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// Where the compositor names no output size, windows are kept within this.
constexpr int kFallbackScreenWidth = 1920, kFallbackScreenHeight = 1080;

std::uint32_t ResizeEdgesOf(unsigned edges)
{
    std::uint32_t wayland = XDG_TOPLEVEL_RESIZE_EDGE_NONE;
    if (edges & kEdgeTop)
        wayland |= XDG_TOPLEVEL_RESIZE_EDGE_TOP;
    if (edges & kEdgeBottom)
        wayland |= XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM;
    if (edges & kEdgeLeft)
        wayland |= XDG_TOPLEVEL_RESIZE_EDGE_LEFT;
    if (edges & kEdgeRight)
        wayland |= XDG_TOPLEVEL_RESIZE_EDGE_RIGHT;
    return wayland;
}

} // namespace

// ---- 1. Start and end ----------------------------------------------------------

std::unique_ptr<WaylandHost> WaylandHost::Open(const std::string& program, const std::string& applicationId,
                                               std::string& error)
{
    std::unique_ptr<WaylandConnection> connection = WaylandConnection::Open(error);
    if (!connection)
        return nullptr;
    return std::unique_ptr<WaylandHost>(new WaylandHost(std::move(connection), program, applicationId));
}

WaylandHost::WaylandHost(std::unique_ptr<WaylandConnection> connection, const std::string& program,
                         const std::string& applicationId)
    : m_connection(std::move(connection)), m_program(program), m_shared{*m_connection, applicationId}
{
    // A program that stops reading our clipboard text closes its pipe: the
    // write fails, rather than ending this program.
    std::signal(SIGPIPE, SIG_IGN);
    m_shared.activationChanged = [this] { m_activationDirty = true; };
    m_shared.scaleChanged = [this] { m_scaleDirty = true; };
    m_connection->onOutputsChanged = [this] { m_scaleDirty = true; };
    m_connection->onSeatChanged = [this] { SeatCapabilities(m_connection->SeatCapabilities()); };
    SeatCapabilities(m_connection->SeatCapabilities());
    m_clipboard = std::make_unique<WaylandClipboard>(*m_connection, m_shared, m_waits);
    // The launcher's token lets the first window take the keyboard; programs
    // started from this one get their own.
    if (const char* token = std::getenv("XDG_ACTIVATION_TOKEN"); token && *token) {
        m_activationToken = token;
        unsetenv("XDG_ACTIVATION_TOKEN");
    }
    unsetenv("DESKTOP_STARTUP_ID");

    m_shared.scale = WantedScale();
    m_shared.fractional = std::abs(m_shared.scale - std::round(m_shared.scale)) > 1e-6;
    const char* setting = std::getenv("QUANTARO_DPI");
    m_dpiFixed = setting && *setting;
    const DpiChoice choice = ChooseDisplayDpi(m_dpiFixed ? std::optional<std::string_view>(setting) : std::nullopt,
                                              static_cast<int>(std::lround(96 * m_shared.scale)),
                                              "the compositor's scale, as a density,");
    if (choice.refusal) {
        std::fprintf(stderr, "%s: %s\n", m_program.c_str(), choice.refusal->c_str());
        m_dpiFixed = false;
    }
    m_dpi = choice.dpi;
    SetCurrentHost(this);
    InputDpiChanged(m_dpi);
}

WaylandHost::~WaylandHost()
{
    for (const ActivationRequest& r : m_activationRequests)
        xdg_activation_token_v1_destroy(r.token);
    m_windows.clear();
    m_clipboard.reset();
    m_pointer.reset();
    m_keyboard.reset();
    SetCurrentHost(nullptr);
}

std::time_t WaylandHost::WallTime() { return std::time(nullptr); }

void WaylandHost::SeatCapabilities(std::uint32_t capabilities)
{
    wl_seat* seat = m_connection->Seat();
    const std::uint32_t version = m_connection->SeatVersion();
    const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    if (pointer && !m_pointer) {
        m_pointer = std::make_unique<WaylandPointer>(seat, version, m_shared,
                                                     [this](wl_surface* s) { return FindSurface(s); });
        if (m_cursor)
            m_pointer->SetShape(*m_cursor);
    } else if (!pointer) {
        m_pointer.reset();
    }
    if (keyboard && !m_keyboard)
        m_keyboard = std::make_unique<WaylandKeyboard>(seat, version, m_shared, m_waits);
    else if (!keyboard)
        m_keyboard.reset();
}

// ---- 2. The wait ---------------------------------------------------------------

int WaylandHost::Dispatch()
{
    const int dispatched = wl_display_dispatch_pending(m_connection->Display());
    if (dispatched < 0)
        Lost("the connection to the Wayland compositor was lost");
    FollowScale();
    FollowActivation();
    return dispatched;
}

void WaylandHost::WaitForInput(std::optional<Millis> deadline)
{
    wl_display* display = m_connection->Display();
    // Prepare the read: events that came already are dispatched without a
    // sleep, and what we asked for goes out before it; a compositor that is
    // slow to read takes the rest when it can.
    if (Dispatch() > 0) {
        wl_display_flush(display);
        return;
    }
    while (wl_display_prepare_read(display) != 0)
        if (Dispatch() > 0) {
            wl_display_flush(display);
            return;
        }
    m_flushed = true;
    if (wl_display_flush(display) < 0) {
        if (errno != EAGAIN) {
            wl_display_cancel_read(display);
            Lost("the connection to the Wayland compositor was lost");
        }
        m_flushed = false;
    }
    const bool slept = m_waits.Sleep(deadline);
    // Finish the read before any part runs: a part may run a modal loop,
    // which reads again.
    if (slept && (m_waits.Found(m_displayPart) & (kWaitRead | kWaitClosed))) {
        if (wl_display_read_events(display) < 0)
            Lost("the connection to the Wayland compositor was lost");
    } else {
        wl_display_cancel_read(display);
    }
    if (!slept)
        Lost("cannot wait for the Wayland compositor");
    // The compositor's events first, then the other parts: the keys that
    // repeat, the clipboard's texts going out, the program's own.
    m_waits.Dispatch();
    wl_display_flush(display);
}

WaitInterest WaylandHost::DisplayPart::Interest()
{
    return {m_host.m_connection->FileDescriptor(), kWaitRead | (m_host.m_flushed ? 0u : kWaitWrite)};
}

void WaylandHost::DisplayPart::Ready(unsigned) { m_host.Dispatch(); }

// ---- 3. What the model pushes ------------------------------------------------------

WaylandWindow* WaylandHost::Find(HWND hwnd) const
{
    for (const auto& w : m_windows)
        if (hwnd && w->Handle() == hwnd)
            return w.get();
    return nullptr;
}

WaylandWindow* WaylandHost::FindSurface(const wl_surface* surface) const
{
    for (const auto& w : m_windows)
        if (w->Surface() == surface)
            return w.get();
    return nullptr;
}

void WaylandHost::Notice(std::string_view line)
{
    std::fprintf(stderr, "%s: %.*s\n", m_program.c_str(), static_cast<int>(line.size()), line.data());
}

RECT WaylandHost::WorkArea()
{
    // Wayland keeps where windows are to itself; the model centres its
    // windows in the largest output, which only matters for their sizes.
    int width = 0, height = 0;
    for (const WaylandOutput& o : m_connection->Outputs())
        if (o.width * o.height > width * height) {
            width = o.width;
            height = o.height;
        }
    if (width <= 0 || height <= 0) {
        width = kFallbackScreenWidth;
        height = kFallbackScreenHeight;
    }
    return {0, 0, width, height};
}

void WaylandHost::WindowChanged(const WindowDescription& description)
{
    WaylandWindow* w = Find(description.window);
    if (!w) {
        m_windows.push_back(std::make_unique<WaylandWindow>(m_shared, description));
        w = m_windows.back().get();
    }
    const bool wasShown = w->Shown();
    w->Update(description, Find(description.owner));
    // The launcher's token goes to the first toplevel as it shows: a window
    // made hidden has a surface without a role, which the compositor cannot
    // activate, and the token would be spent on nothing.
    if (!wasShown && w->Shown() && !w->IsPopup() && !m_activationToken.empty() && m_connection->Activation()) {
        xdg_activation_v1_activate(m_connection->Activation(), m_activationToken.c_str(), w->Surface());
        m_activationToken.clear();
    }
}

void WaylandHost::WindowDestroyed(HWND hwnd)
{
    if (const WaylandWindow* gone = Find(hwnd))
        for (const auto& w : m_windows)
            w->ForgetParent(gone);
    std::erase_if(m_windows, [hwnd](const auto& w) { return w->Handle() == hwnd; });
    if (m_active == hwnd)
        m_active = nullptr;
    m_activationDirty = true;
}

void WaylandHost::Present(HWND hwnd, const Framebuffer& pixels, std::span<const RECT> changed)
{
    if (WaylandWindow* w = Find(hwnd))
        w->Present(pixels, changed);
}

void WaylandHost::ActivateWindow(HWND hwnd)
{
    // The model moves the keyboard between windows of its own (back to the
    // owner of a box that closed): the compositor is asked through
    // xdg-activation, with the latest press and the window that has the
    // keyboard as proof that the user is at work here. It may refuse. A
    // program that does not have the keyboard asks for nothing: at start
    // the launcher's token, or the compositor, decides.
    const WaylandWindow* w = Find(hwnd);
    xdg_activation_v1* activation = m_connection->Activation();
    if (!w || w->IsPopup() || !w->Shown() || hwnd == m_active || !m_active || !activation)
        return;
    static const xdg_activation_token_v1_listener listener{
        [](void* data, xdg_activation_token_v1* token, const char* name) {
            auto* self = static_cast<WaylandHost*>(data);
            const auto request = std::find_if(self->m_activationRequests.begin(), self->m_activationRequests.end(),
                                              [token](const ActivationRequest& r) { return r.token == token; });
            if (request == self->m_activationRequests.end())
                return;
            if (const WaylandWindow* target = self->Find(request->window); target && target->Shown())
                xdg_activation_v1_activate(self->m_connection->Activation(), name, target->Surface());
            xdg_activation_token_v1_destroy(token);
            self->m_activationRequests.erase(request);
        },
    };
    xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(activation);
    xdg_activation_token_v1_add_listener(token, &listener, this);
    if (m_shared.pressSerial && m_connection->Seat())
        xdg_activation_token_v1_set_serial(token, m_shared.pressSerial, m_connection->Seat());
    if (const WaylandWindow* focused = Find(m_active))
        xdg_activation_token_v1_set_surface(token, focused->Surface());
    xdg_activation_token_v1_set_app_id(token, m_shared.applicationId.c_str());
    xdg_activation_token_v1_commit(token);
    m_activationRequests.push_back({token, hwnd});
}

void WaylandHost::SetCursorShape(CursorShape shape)
{
    m_cursor = shape;
    if (m_pointer)
        m_pointer->SetShape(shape);
}

bool WaylandHost::BeginMoveSize(HWND hwnd, MoveSizeKind kind, bool byKeyboard, unsigned edges)
{
    // The compositor moves and sizes windows with the pointer; there is no
    // moving a window by the keyboard on Wayland, and the model's own loop
    // still sizes it.
    WaylandWindow* w = Find(hwnd);
    if (byKeyboard || !w || !m_pointer || !m_pointer->PressSerial() || !m_connection->Seat())
        return false;
    return kind == MoveSizeKind::Move ? w->BeginMove(m_connection->Seat(), m_pointer->PressSerial())
                                      : w->BeginResize(m_connection->Seat(), m_pointer->PressSerial(), ResizeEdgesOf(edges));
}

std::optional<std::string> WaylandHost::GetClipboardText(ClipboardKind kind) { return m_clipboard->Read(kind); }
bool WaylandHost::ClipboardHasText(ClipboardKind kind) { return m_clipboard->HasText(kind); }

void WaylandHost::SetClipboardText(std::string_view utf8, ClipboardKind kind)
{
    m_clipboard->Own(kind, std::string(utf8));
}

// ---- 4. Activation and scale -------------------------------------------------------

void WaylandHost::FollowActivation()
{
    // The states of one batch of events are taken together: the activation
    // moving from one of our windows to another passes through none.
    if (!std::exchange(m_activationDirty, false))
        return;
    HWND activated = nullptr;
    for (const auto& w : m_windows)
        if (w->Activated())
            activated = w->Handle();
    // A window the compositor gives the keyboard to is no longer minimized,
    // even where it lost the keyboard and got it back in one batch.
    if (const WaylandWindow* w = Find(activated); w && w->Description().minimized)
        InputRestore(activated);
    if (activated == m_active)
        return;
    m_active = activated;
    if (!activated) {
        InputDeactivate();
        return;
    }
    InputActivate(activated);
}

double WaylandHost::WantedScale() const
{
    // The scale of the first window that the compositor has told anything
    // of: its preferred fractional scale, else the largest of the outputs
    // it is on; before there is one, the largest of all outputs.
    for (const auto& w : m_windows) {
        if (w->IsPopup())
            continue;
        if (const auto preferred = w->PreferredScale())
            return *preferred / 120.0;
        int scale = 0;
        for (wl_output* output : w->Outputs())
            if (const WaylandOutput* o = m_connection->FindOutput(output))
                scale = std::max(scale, o->scale);
        if (scale > 0)
            return scale;
    }
    return m_connection->LargestOutputScale();
}

void WaylandHost::FollowScale()
{
    if (!std::exchange(m_scaleDirty, false))
        return;
    const double scale = WantedScale();
    if (std::abs(scale - m_shared.scale) < 1e-6)
        return;
    m_shared.scale = scale;
    m_shared.fractional = std::abs(scale - std::round(scale)) > 1e-6;
    for (const auto& w : m_windows)
        w->ScaleChanged();
    if (m_pointer)
        m_pointer->ScaleChanged();
    const int dpi = m_dpiFixed ? m_dpi : static_cast<int>(std::lround(96 * scale));
    if (dpi != m_dpi) {
        m_dpi = dpi;
        InputDpiChanged(dpi);
    }
    // Every window's pixels go again, at the new scale.
    for (const auto& w : m_windows)
        if (w->Shown())
            InputExposed(w->Handle());
}
