// What a window shows the desktop, for the end-to-end scripts: its window
// manager hints, the pixel at a point, where the keyboard is.
//
// Usage:
//   x11_probe hints WINDOW      one "name=value" line for each hint
//   x11_probe pixel WINDOW X Y  the pixel's colour as rrggbb (24-bit screens)
//   x11_probe focus             the window that has the keyboard
//   x11_probe wm                exit status 0 when a window manager runs and
//                               takes in a new window
//   x11_probe hash WINDOW X Y W H  a checksum of a rectangle's pixels
//   x11_probe startup SECONDS   the first startup notification message sent
//                               to the root window within SECONDS
//   x11_probe cover WINDOW      covers the window with a black one for a
//                               moment, so that all of it must be drawn again
//   x11_probe moveresize SECONDS  the first _NET_WM_MOVERESIZE asked of the
//                               window manager within SECONDS, as
//                               "X Y DIRECTION"
// Exit status 2 when the display or the window cannot be read.

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Set once at the start of main and used by the functions below without a check, so main must test
// the connection before it calls one of them.
xcb_connection_t* g_connection = nullptr;

// The 0 lets the server create an atom for a name it does not know yet, so XCB_ATOM_NONE comes
// back only when no reply arrives. Waiting for the reply makes this a round trip, which Startup
// relies on.
xcb_atom_t Atom(const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        g_connection, xcb_intern_atom(g_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The name in the reply has no terminating zero, so the string is built from its length. A failed
// lookup gives "?", which keeps the atom's place in a list.
std::string NameOf(xcb_atom_t atom)
{
    xcb_get_atom_name_reply_t* reply = xcb_get_atom_name_reply(g_connection, xcb_get_atom_name(g_connection, atom), nullptr);
    if (!reply)
        return "?";
    std::string name(xcb_get_atom_name_name(reply), static_cast<std::size_t>(xcb_get_atom_name_name_length(reply)));
    std::free(reply);
    return name;
}

// The format decides which member is filled: 8 fills bytes, 32 fills values. A missing property or
// one of format 16 leaves both empty, so callers test for emptiness and not for an error.
struct Property {
    std::uint8_t format = 0;
    std::string bytes;
    std::vector<std::uint32_t> values;
};

Property Get(xcb_window_t window, const char* name)
{
    Property p;
    // The property is read whatever its type. The length limit counts 32-bit units, so 1 << 20
    // allows 4 MiB, which leaves room for icons.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        g_connection, xcb_get_property(g_connection, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
        nullptr);
    if (!reply)
        return p;
    p.format = reply->format;
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
    // The length is in bytes whatever the format, hence the division by 4 below: 12 bytes of
    // format 32 are 3 values.
    const int length = xcb_get_property_value_length(reply);
    if (p.format == 8)
        p.bytes.assign(data, static_cast<std::size_t>(length));
    else if (p.format == 32)
        p.values.assign(reinterpret_cast<const std::uint32_t*>(data),
                        reinterpret_cast<const std::uint32_t*>(data) + length / 4);
    std::free(reply);
    return p;
}

std::string Atoms(const Property& p)
{
    std::string out;
    for (const std::uint32_t a : p.values)
        out += (out.empty() ? "" : ",") + NameOf(a);
    return out;
}

int Hints(xcb_window_t window)
{
    const Property windowClass = Get(window, "WM_CLASS");
    std::string cls = windowClass.bytes;
    std::replace(cls.begin(), cls.end(), '\0', ',');
    if (!cls.empty() && cls.back() == ',')
        cls.pop_back();
    std::printf("class=%s\n", cls.c_str());
    std::printf("type=%s\n", Atoms(Get(window, "_NET_WM_WINDOW_TYPE")).c_str());
    std::printf("state=%s\n", Atoms(Get(window, "_NET_WM_STATE")).c_str());
    const Property transient = Get(window, "WM_TRANSIENT_FOR");
    std::printf("transient_for=%u\n", transient.values.empty() ? 0u : transient.values[0]);
    const Property pid = Get(window, "_NET_WM_PID");
    std::printf("pid=%u\n", pid.values.empty() ? 0u : pid.values[0]);
    std::printf("machine=%s\n", Get(window, "WM_CLIENT_MACHINE").bytes.c_str());
    std::printf("name=%s\n", Get(window, "_NET_WM_NAME").bytes.c_str());
    const Property icon = Get(window, "_NET_WM_ICON");
    std::string sizes;
    for (std::size_t at = 0; at + 2 <= icon.values.size();) {
        const std::uint32_t w = icon.values[at], h = icon.values[at + 1];
        sizes += (sizes.empty() ? "" : ",") + std::to_string(w) + "x" + std::to_string(h);
        at += 2 + static_cast<std::size_t>(w) * h;
    }
    std::printf("icons=%s\n", sizes.c_str());
    const Property motif = Get(window, "_MOTIF_WM_HINTS");
    if (motif.values.size() >= 3)
        std::printf("motif_functions=%u\nmotif_decorations=%u\n", motif.values[1], motif.values[2]);
    std::printf("protocols=%s\n", Atoms(Get(window, "WM_PROTOCOLS")).c_str());
    const Property extents = Get(window, "_NET_FRAME_EXTENTS");
    if (extents.values.size() == 4)
        std::printf("frame_extents=%u,%u,%u,%u\n", extents.values[0], extents.values[1], extents.values[2],
                    extents.values[3]);
    const Property wmState = Get(window, "WM_STATE");
    std::printf("wm_state=%s\n", wmState.values.empty()       ? ""
                                  : wmState.values[0] == 3u ? "iconic"
                                  : wmState.values[0] == 1u ? "normal"
                                                            : "withdrawn");
    return 0;
}

// Asks for a 1x1 image with all planes. The server refuses a window that is not viewable or a
// point outside it, which arrives as a null reply and gives status 2.
int Pixel(xcb_window_t window, int x, int y)
{
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        g_connection,
        xcb_get_image(g_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), 1, 1, ~0u),
        nullptr);
    if (!image || xcb_get_image_data_length(image) < 3)
        return 2;
    const std::uint8_t* p = xcb_get_image_data(image);
    // The bytes come as blue, green, red when the server sends the low byte first, so they are
    // printed backwards to give rrggbb.
    std::printf("%02x%02x%02x\n", p[2], p[1], p[0]);
    std::free(image);
    return 0;
}

int Focus()
{
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(g_connection, xcb_get_input_focus(g_connection), nullptr);
    if (!focus)
        return 2;
    // The id is decimal. X also uses two values that are not windows: 0 for no focus and 1 for the
    // root under the pointer.
    std::printf("%u\n", focus->focus);
    std::free(focus);
    return 0;
}

// A window manager runs and takes in the windows mapped from now on. Its
// check window alone says too little: openbox sets it some time before it
// reads its events, and a window mapped in between is never managed, so
// never shown. A small window of the probe's own must be taken in
// (reparented, or mapped by the manager) within a second.
int WindowManager()
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(g_connection)).data;
    if (Get(screen->root, "_NET_SUPPORTING_WM_CHECK").values.empty())
        return 1;
    const xcb_window_t window = xcb_generate_id(g_connection);
    const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_create_window(g_connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 16, 16, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_map_window(g_connection, window);
    xcb_flush(g_connection);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    pollfd connection{xcb_get_file_descriptor(g_connection), POLLIN, 0};
    bool managed = false;
    while (!managed && std::chrono::steady_clock::now() < deadline) {
        if (poll(&connection, 1, 100) <= 0)
            continue;
        while (xcb_generic_event_t* event = xcb_poll_for_event(g_connection)) {
            const std::uint8_t type = event->response_type & 0x7F;
            managed = managed || type == XCB_REPARENT_NOTIFY || type == XCB_MAP_NOTIFY;
            std::free(event);
        }
    }
    xcb_destroy_window(g_connection, window);
    xcb_flush(g_connection);
    return managed ? 0 : 1;
}

int Hash(xcb_window_t window, int x, int y, int w, int h)
{
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        g_connection,
        xcb_get_image(g_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), ~0u),
        nullptr);
    if (!image)
        return 2;
    std::uint64_t hash = 1469598103934665603ull;
    const std::uint8_t* p = xcb_get_image_data(image);
    // Each byte is mixed in by an exclusive or and then a multiplication that wraps at 64 bits, so
    // the order of the bytes counts as well as their values.
    for (int i = 0; i < xcb_get_image_data_length(image); ++i)
        hash = (hash ^ p[i]) * 1099511628211ull;
    std::printf("%016llx\n", static_cast<unsigned long long>(hash));
    std::free(image);
    return 0;
}

// Listens on the root window for EVENTS and hands every client message
// sent to it to `take` until `take` says it is done (exit status 0) or
// SECONDS pass (1). Prints "ready" once it listens.
template <typename Take>
int WatchRootMessages(std::uint32_t events, int seconds, Take take)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(g_connection)).data->root;
    xcb_change_window_attributes(g_connection, root, XCB_CW_EVENT_MASK, &events);
    std::printf("ready\n");
    std::fflush(stdout);
    const auto deadline = std::time(nullptr) + seconds;
    pollfd connection{xcb_get_file_descriptor(g_connection), POLLIN, 0};
    while (std::time(nullptr) < deadline) {
        xcb_flush(g_connection);
        if (poll(&connection, 1, 200) <= 0)
            continue;
        while (xcb_generic_event_t* event = xcb_poll_for_event(g_connection)) {
            const bool done = (event->response_type & 0x7F) == XCB_CLIENT_MESSAGE &&
                              take(*reinterpret_cast<const xcb_client_message_event_t*>(event));
            std::free(event);
            if (done)
                return 0;
        }
    }
    return 1;
}

int Startup(int seconds)
{
    const xcb_atom_t begin = Atom("_NET_STARTUP_INFO_BEGIN"), more = Atom("_NET_STARTUP_INFO");
    std::string message;
    return WatchRootMessages(XCB_EVENT_MASK_PROPERTY_CHANGE, seconds, [&](const xcb_client_message_event_t& m) {
        if (m.type == begin)
            message.clear();
        if (m.type != begin && m.type != more)
            return false;
        message.append(reinterpret_cast<const char*>(m.data.data8), 20);
        if (message.find('\0') == std::string::npos)
            return false;
        std::printf("%s\n", message.c_str());
        return true;
    });
}

// A window manager learns of a move or size from a client message to the
// root window, sent to every client that listens for the root's structure
// changes, as this one does.
int MoveResize(int seconds)
{
    const xcb_atom_t moveResize = Atom("_NET_WM_MOVERESIZE");
    return WatchRootMessages(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, seconds, [&](const xcb_client_message_event_t& m) {
        if (m.type != moveResize)
            return false;
        std::printf("%d %d %u\n", static_cast<int>(m.data.data32[0]), static_cast<int>(m.data.data32[1]),
                    m.data.data32[2]);
        return true;
    });
}

// Maps an override-redirect window over the whole of WINDOW, waits until the
// server has drawn it, and takes it away again.
int Cover(xcb_window_t window)
{
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(g_connection, xcb_get_geometry(g_connection, window), nullptr);
    if (!geometry)
        return 2;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(g_connection)).data;
    // The geometry gives a position relative to the parent, but the cover is a child of the root,
    // so the window's corner is translated to root coordinates.
    xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
        g_connection, xcb_translate_coordinates(g_connection, window, screen->root, 0, 0), nullptr);
    if (!origin) {
        std::free(geometry);
        return 2;
    }
    const xcb_window_t cover = xcb_generate_id(g_connection);
    // The values must follow the order of the mask bits: background pixel first, then
    // override-redirect. The latter keeps a window manager from intercepting the map request, so
    // the cover appears at once and unframed.
    const std::uint32_t values[] = {screen->black_pixel, 1};
    xcb_create_window(g_connection, XCB_COPY_FROM_PARENT, cover, screen->root, origin->dst_x, origin->dst_y,
                      geometry->width, geometry->height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(g_connection, cover);
    // The answer is not used. The server handles requests in order, so the reply shows that the
    // map request has been carried out; destroying the cover then exposes the window beneath.
    std::free(xcb_get_input_focus_reply(g_connection, xcb_get_input_focus(g_connection), nullptr));
    xcb_destroy_window(g_connection, cover);
    // A second round trip, so that the cover is gone before the program reports success.
    std::free(xcb_get_input_focus_reply(g_connection, xcb_get_input_focus(g_connection), nullptr));
    std::free(origin);
    std::free(geometry);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    g_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(g_connection)) {
        std::fprintf(stderr, "x11_probe: no display\n");
        return 2;
    }
    const std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "hints" && argc == 3)
        return Hints(static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)));
    if (verb == "pixel" && argc == 5)
        return Pixel(static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)), std::atoi(argv[3]), std::atoi(argv[4]));
    if (verb == "focus")
        return Focus();
    if (verb == "wm")
        return WindowManager();
    if (verb == "hash" && argc == 7)
        return Hash(static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)), std::atoi(argv[3]), std::atoi(argv[4]),
                    std::atoi(argv[5]), std::atoi(argv[6]));
    if (verb == "startup" && argc == 3)
        return Startup(std::atoi(argv[2]));
    if (verb == "cover" && argc == 3)
        return Cover(static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)));
    if (verb == "moveresize" && argc == 3)
        return MoveResize(std::atoi(argv[2]));
    std::fprintf(stderr, "usage: x11_probe hints WINDOW | pixel WINDOW X Y | focus\n");
    return 2;
}
