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
    const std::uint32_t rootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(display.Connection(), display.Root(), XCB_CW_EVENT_MASK, &rootEvents);
    if (display.HasRandr())
        xcb_randr_select_input(display.Connection(), display.Root(),
                               XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                                   XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
    Read();
}

// Without a window manager no hint counts as supported.
bool X11Desktop::Supports(xcb_atom_t hint) const
{
    return HasWindowManager() && std::find(m_supported.begin(), m_supported.end(), hint) != m_supported.end();
}

void X11Desktop::Read()
{
    // Everything is asked in two rounds, each one trip to the server however
    // many requests it holds: first what needs no other answer, then what
    // those answers name. Every reply is taken, so that none stays queued.
    xcb_connection_t* c = m_display.Connection();
    const X11Atoms& a = m_display.Atoms();
    const xcb_window_t root = m_display.Root();
    const auto check = AskCardinals(c, root, a._NET_SUPPORTING_WM_CHECK, XCB_ATOM_WINDOW, 1);
    const auto supported = AskCardinals(c, root, a._NET_SUPPORTED, XCB_ATOM_ATOM);
    std::optional<xcb_randr_get_monitors_cookie_t> monitors;
    if (m_display.HasRandr())
        monitors = xcb_randr_get_monitors(c, root, 1);
    const auto workAreas = AskCardinals(c, root, a._NET_WORKAREA, XCB_ATOM_CARDINAL);
    const auto currentDesktop = AskCardinals(c, root, a._NET_CURRENT_DESKTOP, XCB_ATOM_CARDINAL, 1);
    const auto tree = xcb_query_tree(c, root);
    const auto settingsOwner = xcb_get_selection_owner(c, a.xsettingsSelection);
    const auto resources = AskBytes(c, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING);

    const std::vector<std::uint32_t> checkWindow = TakeCardinals(c, check);
    std::vector<std::uint32_t> supportedHints = TakeCardinals(c, supported);
    TakeMonitor(monitors);
    const std::vector<std::uint32_t> published = TakeCardinals(c, workAreas);
    const std::vector<std::uint32_t> current = TakeCardinals(c, currentDesktop);
    std::vector<xcb_window_t> children;
    if (xcb_query_tree_reply_t* reply = xcb_query_tree_reply(c, tree, nullptr)) {
        const xcb_window_t* list = xcb_query_tree_children(reply);
        children.assign(list, list + xcb_query_tree_children_length(reply));
        std::free(reply);
    }
    m_settingsManager = XCB_WINDOW_NONE;
    if (xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(c, settingsOwner, nullptr)) {
        m_settingsManager = owner->owner;
        std::free(owner);
    }
    const std::string resourceText = TakeBytes(c, resources);

    // The second round. A running window manager names a window of its own
    // on the root, and that window names itself.
    std::optional<xcb_get_property_cookie_t> self;
    if (!checkWindow.empty())
        self = AskCardinals(c, checkWindow[0], a._NET_SUPPORTING_WM_CHECK, XCB_ATOM_WINDOW, 1);
    std::optional<xcb_get_property_cookie_t> settings;
    if (m_settingsManager != XCB_WINDOW_NONE) {
        // Its settings change as a property of its window.
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, m_settingsManager, XCB_CW_EVENT_MASK, &events);
        settings = AskBytes(c, m_settingsManager, a._XSETTINGS_SETTINGS, a._XSETTINGS_SETTINGS);
    }
    // No window manager says where the panels are: the docks' own struts
    // do, as left, right, top and bottom widths of the screen.
    std::vector<std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> struts;
    if (published.size() < 4)
        for (const xcb_window_t child : children)
            struts.emplace_back(AskCardinals(c, child, a._NET_WM_STRUT_PARTIAL, XCB_ATOM_CARDINAL, 12),
                                AskCardinals(c, child, a._NET_WM_STRUT, XCB_ATOM_CARDINAL, 4));

    m_windowManager = XCB_WINDOW_NONE;
    m_supported.clear();
    if (self) {
        const std::vector<std::uint32_t> named = TakeCardinals(c, *self);
        if (!named.empty() && named[0] == checkWindow[0]) {
            m_windowManager = checkWindow[0];
            m_supported = std::move(supportedHints);
        }
    }
    m_dpi.reset();
    if (settings)
        m_dpi = XsettingsDpi(TakeBytes(c, *settings));
    if (!m_dpi)
        m_dpi = XftDpi(resourceText);
    std::vector<std::vector<std::uint32_t>> strutValues;
    for (const auto& [partial, plain] : struts) {
        std::vector<std::uint32_t> values = TakeCardinals(c, partial);
        std::vector<std::uint32_t> older = TakeCardinals(c, plain);
        strutValues.push_back(values.size() >= 4 ? std::move(values) : std::move(older));
    }
    SetWorkArea(published, current, strutValues);
}

void X11Desktop::TakeMonitor(const std::optional<xcb_randr_get_monitors_cookie_t>& asked)
{
    const xcb_screen_t* screen = m_display.Screen();
    m_monitor = {0, 0, screen->width_in_pixels, screen->height_in_pixels};
    if (!asked)
        return;
    xcb_randr_get_monitors_reply_t* reply = xcb_randr_get_monitors_reply(m_display.Connection(), *asked, nullptr);
    if (!reply)
        return;
    bool found = false;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply); it.rem; xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t* m = it.data;
        if (found && !m->primary)
            continue;
        m_monitor = {m->x, m->y, m->x + m->width, m->y + m->height};
        found = true;
        if (m->primary)
            break;
    }
    std::free(reply);
}

void X11Desktop::SetWorkArea(const std::vector<std::uint32_t>& published, const std::vector<std::uint32_t>& current,
                             const std::vector<std::vector<std::uint32_t>>& struts)
{
    RECT area = m_monitor;
    if (published.size() >= 4) {
        std::size_t desktop = current.empty() ? 0 : current[0];
        if ((desktop + 1) * 4 > published.size())
            desktop = 0;
        const auto* w = &published[desktop * 4];
        const RECT given{static_cast<int>(w[0]), static_cast<int>(w[1]), static_cast<int>(w[0] + w[2]),
                         static_cast<int>(w[1] + w[3])};
        area = {std::max(area.left, given.left), std::max(area.top, given.top), std::min(area.right, given.right),
                std::min(area.bottom, given.bottom)};
    } else {
        const int screenWidth = m_display.Screen()->width_in_pixels;
        const int screenHeight = m_display.Screen()->height_in_pixels;
        for (const std::vector<std::uint32_t>& strut : struts) {
            if (strut.size() < 4)
                continue;
            area.left = std::max(area.left, static_cast<int>(strut[0]));
            area.right = std::min(area.right, screenWidth - static_cast<int>(strut[1]));
            area.top = std::max(area.top, static_cast<int>(strut[2]));
            area.bottom = std::min(area.bottom, screenHeight - static_cast<int>(strut[3]));
        }
    }
    if (area.IsEmpty())
        area = m_monitor;
    m_workArea = area;
}

bool X11Desktop::Handle(const xcb_generic_event_t* event)
{
    // Any change of what the desktop says is followed by reading all of it
    // again: two trips to the server, for changes that come seldom.
    const X11Atoms& a = m_display.Atoms();
    const std::uint8_t type = event->response_type & 0x7F;
    bool changed = false;
    if (type == XCB_PROPERTY_NOTIFY) {
        const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        changed = (e->window == m_display.Root() &&
                   (e->atom == a._NET_SUPPORTING_WM_CHECK || e->atom == a._NET_SUPPORTED ||
                    e->atom == a._NET_WORKAREA || e->atom == a._NET_CURRENT_DESKTOP ||
                    e->atom == XCB_ATOM_RESOURCE_MANAGER)) ||
                  (e->window == m_settingsManager && e->atom == a._XSETTINGS_SETTINGS);
    } else if (type == XCB_CLIENT_MESSAGE) {
        // A settings manager that starts announces itself on the root.
        const auto* e = reinterpret_cast<const xcb_client_message_event_t*>(event);
        changed = e->type == a.MANAGER && e->data.data32[1] == a.xsettingsSelection;
    } else if (type == XCB_DESTROY_NOTIFY) {
        changed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == m_settingsManager;
    } else if (m_display.HasRandr()) {
        changed = type == m_display.RandrEventBase() + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                  type == m_display.RandrEventBase() + XCB_RANDR_NOTIFY;
    }
    if (changed)
        Read();
    return changed;
}
