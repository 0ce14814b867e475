/*
 * Tracks what the desktop tells its clients: the window manager and its hints, one monitor, the
 * work area on it and the dots per inch. The constructor subscribes to the events and reads
 * everything once; afterwards Handle maps each event to the readers whose sources it touches. The
 * readers build on one another: ReadWorkArea clips to the monitor that ReadMonitor found, and
 * ReadDpi asks the window that FindSettingsManager found, so each pair must run in that order.
 */
#include "platform/x11/x11_desktop.h"

#include "platform/x11/x11_properties.h"

#include <xcb/randr.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// "Xft.dpi:\t192" in the resource database that the desktop keeps on the
// root window.
std::optional<int> XftDpi(const std::string& resources)
{
    std::size_t at = 0;
    while (at < resources.size()) {
        // The last line may lack a newline; find then gives npos and the minimum turns it into the
        // end of the text.
        const std::size_t end = std::min(resources.find('\n', at), resources.size());
        const std::string line = resources.substr(at, end - at);
        at = end + 1;
        if (line.rfind("Xft.dpi:", 0) != 0)
            continue;
        // The 8 skips "Xft.dpi:", and strtod skips the tab itself. A value that is no number reads
        // as 0, and the search goes on.
        const double dpi = std::strtod(line.c_str() + 8, nullptr);
        if (dpi > 0)
            return static_cast<int>(std::lround(dpi));
    }
    return std::nullopt;
}

// Xft/DPI in an XSETTINGS block, in 1024ths of a dot per inch.
std::optional<int> XsettingsDpi(const std::string& block)
{
    // A read past the end gives 0, so a truncated block cannot lead outside the buffer.
    const auto read32 = [&](std::size_t at, bool msb) -> std::uint32_t {
        if (at + 4 > block.size())
            return 0;
        const auto* b = reinterpret_cast<const unsigned char*>(block.data() + at);
        return msb ? (std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3])
                   : (std::uint32_t{b[3]} << 24 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[1]} << 8 | b[0]);
    };
    const auto read16 = [&](std::size_t at, bool msb) -> std::uint16_t {
        if (at + 2 > block.size())
            return 0;
        const auto* b = reinterpret_cast<const unsigned char*>(block.data() + at);
        return static_cast<std::uint16_t>(msb ? (b[0] << 8 | b[1]) : (b[1] << 8 | b[0]));
    };
    // Rounds up to a multiple of four: the 7 bytes of "Xft/DPI" take up 8, so its value starts 4 +
    // 8 + 4 = 16 bytes after the entry does.
    const auto pad4 = [](std::size_t n) { return (n + 3) / 4 * 4; };
    if (block.size() < 12)
        return std::nullopt;
    // The first byte states the byte order of the writer, which every later number in the block
    // follows.
    const bool msb = block[0] == 1;
    const std::uint32_t count = read32(8, msb);
    // Entries follow a 12-byte header whose last four bytes are their count. The loop also stops
    // at the end of the block, whatever the count claims.
    std::size_t at = 12;
    for (std::uint32_t i = 0; i < count && at + 8 <= block.size(); ++i) {
        const auto type = static_cast<unsigned char>(block[at]);
        const std::uint16_t nameLength = read16(at + 2, msb);
        const std::string name = block.substr(at + 4, nameLength);
        at += 4 + pad4(nameLength) + 4; // the name, then the serial of the last change
        switch (type) {
        case 0: // integer
            if (name == "Xft/DPI") {
                const auto value = static_cast<std::int32_t>(read32(at, msb));
                // 196608 / 1024 gives 192. Zero or a negative number counts as no setting.
                if (value > 0)
                    return static_cast<int>(std::lround(value / 1024.0));
            }
            at += 4;
            break;
        case 1: // string
            at += 4 + pad4(read32(at, msb));
            break;
        case 2: // colour
            at += 8;
            break;
        // The size of an unknown type is unknown as well, so the next entry cannot be found.
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

X11Desktop::X11Desktop(const X11Display& display) : m_display(display)
{
    // Property changes cover the hints and the resource database; structure events also bring the
    // MANAGER announcement, which is sent to clients that select them on the root.
    const std::uint32_t rootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(display.Connection(), display.Root(), XCB_CW_EVENT_MASK, &rootEvents);
    if (display.HasRandr())
        xcb_randr_select_input(display.Connection(), display.Root(),
                               XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                                   XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
    ReadWindowManager();
    ReadMonitor();
    ReadWorkArea();
    FindSettingsManager();
    ReadDpi();
}

// Without a window manager no hint counts as supported.
bool X11Desktop::Supports(xcb_atom_t hint) const
{
    return HasWindowManager() && std::find(m_supported.begin(), m_supported.end(), hint) != m_supported.end();
}

void X11Desktop::ReadWindowManager()
{
    // A running window manager names a window of its own on the root, and
    // that window names itself.
    xcb_connection_t* c = m_display.Connection();
    const X11Atoms& a = m_display.Atoms();
    // Cleared first, so that each early return leaves the state of a desktop without a window
    // manager.
    m_windowManager = XCB_WINDOW_NONE;
    m_supported.clear();
    const std::vector<std::uint32_t> check = GetCardinals(c, m_display.Root(), a._NET_SUPPORTING_WM_CHECK, XCB_ATOM_WINDOW, 1);
    if (check.empty())
        return;
    const std::vector<std::uint32_t> self = GetCardinals(c, check[0], a._NET_SUPPORTING_WM_CHECK, XCB_ATOM_WINDOW, 1);
    // The root's property can outlive the manager that set it; a window that does not name itself
    // is not taken for a running one.
    if (self.empty() || self[0] != check[0])
        return;
    m_windowManager = check[0];
    for (const std::uint32_t atom : GetCardinals(c, m_display.Root(), a._NET_SUPPORTED, XCB_ATOM_ATOM))
        m_supported.push_back(atom);
}

void X11Desktop::ReadMonitor()
{
    const xcb_screen_t* screen = m_display.Screen();
    // The whole screen stands in when RandR is absent, gives no reply or lists no monitors.
    m_monitor = {0, 0, screen->width_in_pixels, screen->height_in_pixels};
    if (!m_display.HasRandr())
        return;
    xcb_connection_t* c = m_display.Connection();
    xcb_randr_get_monitors_reply_t* reply =
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, m_display.Root(), 1), nullptr);
    if (!reply)
        return;
    bool found = false;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply); it.rem; xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t* m = it.data;
        // The first monitor is kept until a primary one turns up, which replaces it and ends the
        // search.
        if (found && !m->primary)
            continue;
        m_monitor = {m->x, m->y, m->x + m->width, m->y + m->height};
        found = true;
        if (m->primary)
            break;
    }
    std::free(reply);
}

void X11Desktop::ReadWorkArea()
{
    xcb_connection_t* c = m_display.Connection();
    const X11Atoms& a = m_display.Atoms();
    RECT area = m_monitor;
    const std::vector<std::uint32_t> workAreas = GetCardinals(c, m_display.Root(), a._NET_WORKAREA, XCB_ATOM_CARDINAL);
    if (workAreas.size() >= 4) {
        const std::vector<std::uint32_t> current = GetCardinals(c, m_display.Root(), a._NET_CURRENT_DESKTOP, XCB_ATOM_CARDINAL, 1);
        // Each desktop has four numbers: desktop 1 needs eight in the list and starts at index 4.
        // A desktop beyond the list uses the first one's area.
        std::size_t desktop = current.empty() ? 0 : current[0];
        if ((desktop + 1) * 4 > workAreas.size())
            desktop = 0;
        const auto* w = &workAreas[desktop * 4];
        const RECT published{static_cast<int>(w[0]), static_cast<int>(w[1]), static_cast<int>(w[0] + w[2]),
                             static_cast<int>(w[1] + w[3])};
        // The published area may span several monitors. With the monitor at 1920..3840 by 0..1080
        // and a published 0..3840 by 0..1050, what remains is 1920..3840 by 0..1050.
        area = {std::max(area.left, published.left), std::max(area.top, published.top),
                std::min(area.right, published.right), std::min(area.bottom, published.bottom)};
    } else {
        // No window manager says where the panels are: the docks' own
        // struts do, as left, right, top and bottom widths of the screen.
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, m_display.Root()), nullptr);
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree);
            const int screenWidth = m_display.Screen()->width_in_pixels;
            const int screenHeight = m_display.Screen()->height_in_pixels;
            for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
                std::vector<std::uint32_t> strut = GetCardinals(c, children[i], a._NET_WM_STRUT_PARTIAL, XCB_ATOM_CARDINAL, 12);
                // The first four numbers mean the same in both properties, and only those are
                // used.
                if (strut.size() < 4)
                    strut = GetCardinals(c, children[i], a._NET_WM_STRUT, XCB_ATOM_CARDINAL, 4);
                if (strut.size() < 4)
                    continue;
                // Struts count from the edges of the screen, not of the monitor: 64 on the left
                // leaves a monitor that starts at 1920 as it is. Taking the maximum or minimum
                // lets the widest dock on each side win.
                area.left = std::max(area.left, static_cast<int>(strut[0]));
                area.right = std::min(area.right, screenWidth - static_cast<int>(strut[1]));
                area.top = std::max(area.top, static_cast<int>(strut[2]));
                area.bottom = std::min(area.bottom, screenHeight - static_cast<int>(strut[3]));
            }
            std::free(tree);
        }
    }
    // An area that misses the monitor altogether would leave no room for windows, so the full
    // monitor is used.
    if (area.IsEmpty())
        area = m_monitor;
    m_workArea = area;
}

// Also runs when the old manager's window is destroyed, and then finds its successor or none.
void X11Desktop::FindSettingsManager()
{
    xcb_connection_t* c = m_display.Connection();
    m_settingsManager = XCB_WINDOW_NONE;
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        c, xcb_get_selection_owner(c, m_display.Atoms().xsettingsSelection), nullptr);
    if (!owner)
        return;
    m_settingsManager = owner->owner;
    std::free(owner);
    if (m_settingsManager != XCB_WINDOW_NONE) {
        // Its settings change as a property of its window.
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // Without this selection Handle would hear neither of changed settings nor of the
        // manager's end.
        xcb_change_window_attributes(c, m_settingsManager, XCB_CW_EVENT_MASK, &events);
    }
}

void X11Desktop::ReadDpi()
{
    xcb_connection_t* c = m_display.Connection();
    // The old value goes first, so m_dpi stays empty when neither source has one. The settings
    // manager takes precedence over the resource database.
    m_dpi.reset();
    if (m_settingsManager != XCB_WINDOW_NONE)
        m_dpi = XsettingsDpi(GetBytes(c, m_settingsManager, m_display.Atoms()._XSETTINGS_SETTINGS,
                                      m_display.Atoms()._XSETTINGS_SETTINGS));
    if (!m_dpi)
        m_dpi = XftDpi(GetBytes(c, m_display.Root(), XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING));
}

// True means that something was read again, not that its value differs.
bool X11Desktop::Handle(const xcb_generic_event_t* event)
{
    const X11Atoms& a = m_display.Atoms();
    // The top bit marks events sent by another client, as the MANAGER message is; with it left in,
    // the comparisons below would miss them.
    const std::uint8_t type = event->response_type & 0x7F;
    if (type == XCB_PROPERTY_NOTIFY) {
        const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (e->window == m_display.Root()) {
            if (e->atom == a._NET_SUPPORTING_WM_CHECK || e->atom == a._NET_SUPPORTED) {
                ReadWindowManager();
                // Whether a manager publishes a work area decides between its figures and the
                // docks' struts.
                ReadWorkArea();
                return true;
            }
            if (e->atom == a._NET_WORKAREA || e->atom == a._NET_CURRENT_DESKTOP) {
                ReadWorkArea();
                return true;
            }
            if (e->atom == XCB_ATOM_RESOURCE_MANAGER) {
                ReadDpi();
                return true;
            }
        }
        if (e->window == m_settingsManager && e->atom == a._XSETTINGS_SETTINGS) {
            ReadDpi();
            return true;
        }
        return false;
    }
    if (type == XCB_CLIENT_MESSAGE) {
        // A settings manager that starts announces itself on the root.
        const auto* e = reinterpret_cast<const xcb_client_message_event_t*>(event);
        // The second number names the selection that was taken; managers of other selections or
        // other screens announce themselves in the same way.
        if (e->type == a.MANAGER && e->data.data32[1] == a.xsettingsSelection) {
            FindSettingsManager();
            ReadDpi();
            return true;
        }
        return false;
    }
    if (type == XCB_DESTROY_NOTIFY) {
        const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (e->window == m_settingsManager) {
            FindSettingsManager();
            // With no successor, this falls back to the resource database.
            ReadDpi();
            return true;
        }
        return false;
    }
    // The server assigns the extension's event numbers at run time, so they are compared relative
    // to its base.
    if (m_display.HasRandr() && (type == m_display.RandrEventBase() + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                                 type == m_display.RandrEventBase() + XCB_RANDR_NOTIFY)) {
        ReadMonitor();
        ReadWorkArea();
        return true;
    }
    return false;
}
