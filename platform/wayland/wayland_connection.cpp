#include "platform/wayland/wayland_connection.h"

#include "cursor-shape-v1-client-protocol.h"
#include "fractional-scale-v1-client-protocol.h"
#include "gtk-shell-client-protocol.h"
#include "primary-selection-unstable-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-dialog-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The newest version of each interface that this code knows how to speak.
constexpr std::uint32_t kCompositorVersion = 4; // damage in buffer coordinates
constexpr std::uint32_t kShmVersion = 1;
constexpr std::uint32_t kWmBaseVersion = 5;     // popups that slide or flip; what the compositor can do
constexpr std::uint32_t kSeatVersion = 7;       // axis_discrete for wheel notches
constexpr std::uint32_t kOutputVersion = 2;     // scale and done
constexpr std::uint32_t kDataDeviceManagerVersion = 3;

// Binds at the lower of both versions. Asking for more than is offered is a protocol error, and
// more than this code knows could bring events its listeners have no entry for. A seat offered at
// version 9 is bound at 7, one offered at 5 stays at 5.
template <typename T>
T* BindAs(wl_registry* registry, std::uint32_t name, const wl_interface* interface, std::uint32_t offered,
          std::uint32_t newest)
{
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, newest)));
}

// A compositor may treat a client that leaves pings unanswered as hung, so the pong goes out with
// the same serial as soon as the event is dispatched.
void Ping(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }

// libwayland's own complaints (a missing runtime directory, a protocol
// error) would be lines of their own on stderr; the program says what went
// wrong in its one line instead.
std::string& LastLibraryMessage()
{
    // The log handler gets no user data, so the text has to live somewhere both it and Open can
    // reach.
    static std::string message;
    return message;
}

// Keeps only the latest message, cut to 511 characters by the buffer. Trailing newlines and spaces
// go because Open puts the text at the end of its own line.
void KeepLibraryMessage(const char* format, va_list arguments)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    std::string& message = LastLibraryMessage();
    message = text;
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
}
const xdg_wm_base_listener kWmBaseListener{Ping};

} // namespace

// Global names are plain numbers given out by the registry; Bind stores an output's number because
// its removal is reported by that number alone.
const wl_registry_listener WaylandConnection::kRegistryListener{
    [](void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
        static_cast<WaylandConnection*>(data)->Bind(registry, name, interface, version);
    },
    [](void* data, wl_registry*, std::uint32_t name) { static_cast<WaylandConnection*>(data)->Unbind(name); },
};

// The listener's data is the connection, not the output record: records sit by value in a vector
// and move when it grows, so each event finds its record by proxy.
const wl_output_listener WaylandConnection::kOutputListener{
    [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char*,
       const char*, std::int32_t) {},
    [](void* data, wl_output* output, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t) {
        auto* self = static_cast<WaylandConnection*>(data);
        // A compositor may also list modes that are not in use; only the current one sets the
        // size.
        if (!(flags & WL_OUTPUT_MODE_CURRENT))
            return;
        for (WaylandOutput& o : self->m_outputs)
            if (o.output == output) {
                o.width = width;
                o.height = height;
            }
    },
    [](void* data, wl_output*) {
        auto* self = static_cast<WaylandConnection*>(data);
        // The done event closes a batch of changes, so size and scale are both up to date when the
        // callback runs. The callback is still unset during Open, and calling an empty
        // std::function would throw.
        if (self->onOutputsChanged)
            self->onOutputsChanged();
    },
    [](void* data, wl_output* output, std::int32_t scale) {
        // The stored scale is kept at 1 or more, so code that multiplies or divides by it needs no
        // check of its own.
        for (WaylandOutput& o : static_cast<WaylandConnection*>(data)->m_outputs)
            if (o.output == output)
                o.scale = std::max(1, scale);
    },
};

// Capabilities are stored before the callback, which can read the new state through
// SeatCapabilities. The name event is not used, but its entry must not be null.
const wl_seat_listener WaylandConnection::kSeatListener{
    [](void* data, wl_seat*, std::uint32_t capabilities) {
        auto* self = static_cast<WaylandConnection*>(data);
        self->m_seatCapabilities = capabilities;
        if (self->onSeatChanged)
            self->onSeatChanged();
    },
    [](void*, wl_seat*, const char*) {},
};

std::unique_ptr<WaylandConnection> WaylandConnection::Open(std::string& error)
{
    // The constructor is private, so std::make_unique cannot be used. From here on an early return
    // runs the destructor, which releases whatever was bound so far.
    std::unique_ptr<WaylandConnection> c(new WaylandConnection);
    LastLibraryMessage().clear();
    // Set before connecting, so that a failure inside wl_display_connect is caught as well. The
    // handler applies to the whole process, not just to this connection.
    wl_log_set_handler_client(KeepLibraryMessage);
    c->m_display = wl_display_connect(nullptr);
    if (!c->m_display) {
        // A null argument makes libwayland look up the same variable and fall back to wayland-0,
        // so the error names the display that was tried.
        const char* name = std::getenv("WAYLAND_DISPLAY");
        error = std::string("cannot connect to Wayland display ") + (name && *name ? name : "wayland-0");
        if (!LastLibraryMessage().empty())
            error += ": " + LastLibraryMessage();
        return nullptr;
    }
    c->m_registry = wl_display_get_registry(c->m_display);
    // The listener has to be in place before the first roundtrip, which delivers the globals.
    // Bind's requests go out during it, and the second roundtrip brings the answers to them.
    wl_registry_add_listener(c->m_registry, &kRegistryListener, c.get());
    // The globals, then what the first of them (outputs) tell about themselves.
    if (wl_display_roundtrip(c->m_display) < 0 || wl_display_roundtrip(c->m_display) < 0) {
        error = "the Wayland compositor closed the connection";
        return nullptr;
    }
    // These three are required. The other globals may stay null, and users of their getters have
    // to check.
    if (!c->m_compositor || !c->m_shm || !c->m_wmBase) {
        error = "the Wayland compositor offers no xdg-shell windows with shared-memory buffers";
        return nullptr;
    }
    return c;
}

WaylandConnection::~WaylandConnection()
{
    if (!m_display)
        return;
    for (const WaylandOutput& o : m_outputs)
        wl_output_destroy(o.output);
    if (m_dialogManager)
        xdg_wm_dialog_v1_destroy(m_dialogManager);
    if (m_cursorShapeManager)
        wp_cursor_shape_manager_v1_destroy(m_cursorShapeManager);
    if (m_activation)
        xdg_activation_v1_destroy(m_activation);
    if (m_fractionalScaleManager)
        wp_fractional_scale_manager_v1_destroy(m_fractionalScaleManager);
    if (m_viewporter)
        wp_viewporter_destroy(m_viewporter);
    if (m_decorationManager)
        zxdg_decoration_manager_v1_destroy(m_decorationManager);
    if (m_primaryManager)
        zwp_primary_selection_device_manager_v1_destroy(m_primaryManager);
    if (m_dataDeviceManager)
        wl_data_device_manager_destroy(m_dataDeviceManager);
    if (m_gtkShell)
        gtk_shell1_destroy(m_gtkShell);
    if (m_seat)
        wl_seat_destroy(m_seat);
    if (m_wmBase)
        xdg_wm_base_destroy(m_wmBase);
    if (m_shm)
        wl_shm_destroy(m_shm);
    if (m_compositor)
        wl_compositor_destroy(m_compositor);
    if (m_registry)
        wl_registry_destroy(m_registry);
    wl_display_flush(m_display);
    wl_display_disconnect(m_display);
}

void WaylandConnection::Bind(wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version)
{
    const auto is = [interface](const wl_interface& i) { return std::strcmp(interface, i.name) == 0; };
    if (is(wl_compositor_interface) && !m_compositor) {
        m_compositor = BindAs<wl_compositor>(registry, name, &wl_compositor_interface, version, kCompositorVersion);
    } else if (is(wl_shm_interface) && !m_shm) {
        m_shm = BindAs<wl_shm>(registry, name, &wl_shm_interface, version, kShmVersion);
    } else if (is(xdg_wm_base_interface) && !m_wmBase) {
        m_wmBase = BindAs<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, kWmBaseVersion);
        xdg_wm_base_add_listener(m_wmBase, &kWmBaseListener, nullptr);
    } else if (is(wl_seat_interface) && !m_seat) {
        // One seat: the first, which is the user's own on a desktop.
        m_seatVersion = std::min(version, kSeatVersion);
        m_seat = BindAs<wl_seat>(registry, name, &wl_seat_interface, version, kSeatVersion);
        wl_seat_add_listener(m_seat, &kSeatListener, this);
    } else if (is(wl_data_device_manager_interface) && !m_dataDeviceManager) {
        m_dataDeviceManager = BindAs<wl_data_device_manager>(registry, name, &wl_data_device_manager_interface,
                                                             version, kDataDeviceManagerVersion);
    } else if (is(zwp_primary_selection_device_manager_v1_interface) && !m_primaryManager) {
        m_primaryManager = BindAs<zwp_primary_selection_device_manager_v1>(
            registry, name, &zwp_primary_selection_device_manager_v1_interface, version, 1);
    } else if (is(zxdg_decoration_manager_v1_interface) && !m_decorationManager) {
        m_decorationManager = BindAs<zxdg_decoration_manager_v1>(registry, name, &zxdg_decoration_manager_v1_interface,
                                                                  version, 1);
    } else if (is(wp_viewporter_interface) && !m_viewporter) {
        m_viewporter = BindAs<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
    } else if (is(wp_fractional_scale_manager_v1_interface) && !m_fractionalScaleManager) {
        m_fractionalScaleManager = BindAs<wp_fractional_scale_manager_v1>(
            registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
    } else if (is(xdg_activation_v1_interface) && !m_activation) {
        m_activation = BindAs<xdg_activation_v1>(registry, name, &xdg_activation_v1_interface, version, 1);
    } else if (is(wp_cursor_shape_manager_v1_interface) && !m_cursorShapeManager) {
        m_cursorShapeManager = BindAs<wp_cursor_shape_manager_v1>(registry, name, &wp_cursor_shape_manager_v1_interface,
                                                                  version, 1);
    } else if (is(xdg_wm_dialog_v1_interface) && !m_dialogManager) {
        m_dialogManager = BindAs<xdg_wm_dialog_v1>(registry, name, &xdg_wm_dialog_v1_interface, version, 1);
    } else if (is(gtk_shell1_interface) && !m_gtkShell) {
        m_gtkShell = BindAs<gtk_shell1>(registry, name, &gtk_shell1_interface, version, 1);
    } else if (is(wl_output_interface) && version >= kOutputVersion) {
        WaylandOutput o;
        o.name = name;
        o.output = BindAs<wl_output>(registry, name, &wl_output_interface, version, kOutputVersion);
        wl_output_add_listener(o.output, &kOutputListener, this);
        m_outputs.push_back(o);
    }
}

// Only outputs are followed when they vanish; the name of another global finds no match and its
// proxy stays.
void WaylandConnection::Unbind(std::uint32_t name)
{
    const auto gone = std::find_if(m_outputs.begin(), m_outputs.end(), [name](const WaylandOutput& o) { return o.name == name; });
    if (gone == m_outputs.end())
        return;
    wl_output_destroy(gone->output);
    m_outputs.erase(gone);
    // Called after the erase, so the callback sees a list without the lost output.
    if (onOutputsChanged)
        onOutputsChanged();
}

// The pointer leads into m_outputs and is valid only until an output is added or removed, so it
// should not be kept across event dispatch.
const WaylandOutput* WaylandConnection::FindOutput(const wl_output* output) const
{
    for (const WaylandOutput& o : m_outputs)
        if (o.output == output)
            return &o;
    return nullptr;
}

// Starting from 1 covers the empty list; outputs at scales 1 and 3 give 3.
int WaylandConnection::LargestOutputScale() const
{
    int scale = 1;
    for (const WaylandOutput& o : m_outputs)
        scale = std::max(scale, o.scale);
    return scale;
}
