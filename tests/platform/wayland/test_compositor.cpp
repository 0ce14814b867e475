#include "tests/platform/wayland/test_compositor.h"

#include "cursor-shape-v1-server-protocol.h"
#include "fractional-scale-v1-server-protocol.h"
#include "gtk-shell-server-protocol.h"
#include "viewporter-server-protocol.h"
#include "xdg-activation-v1-server-protocol.h"
#include "xdg-decoration-unstable-v1-server-protocol.h"
#include "xdg-dialog-v1-server-protocol.h"
#include "xdg-shell-server-protocol.h"

#include <wayland-server.h>
#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// Linux input's code of the left button.
constexpr std::uint32_t kButtonLeft = 0x110;

// A keyboard's keymap: US, as the system's rules make it, in a descriptor
// of its own for each keyboard.
void SendKeymap(wl_resource* keyboard)
{
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    if (text) {
        const std::size_t size = std::strlen(text) + 1;
        const int fd = memfd_create("keymap", MFD_CLOEXEC);
        if (fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size))
            wl_keyboard_send_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<std::uint32_t>(size));
        if (fd >= 0)
            close(fd);
    }
    std::free(text);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
}

// A frame event closes a group of pointer events that belong together. The pointer has the version
// the client bound its seat with, which may be older than the event, and a client must not be sent
// an event its version does not have.
void SendFrame(wl_resource* pointer)
{
    if (wl_resource_get_version(pointer) >= WL_POINTER_FRAME_SINCE_VERSION)
        wl_pointer_send_frame(pointer);
}

} // namespace

TestCompositor::TestCompositor(CompositorOptions options)
    : m_options(options), m_requestsFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      m_recorder(m_requestsFd), m_display(wl_display_create())
{
    if (m_requestsFd < 0 || m_wakeFd < 0 || !m_display)
        throw std::runtime_error("cannot make the test compositor");
    m_recorder.onRequest = [this](Request& request) { Answer(request); };

    wl_display_init_shm(m_display); // ARGB8888 and XRGB8888
    m_recorder.Offer(m_display, &wl_compositor_interface, 4);
    m_recorder.Offer(m_display, &xdg_wm_base_interface, static_cast<int>(options.wmBaseVersion));
    m_recorder.Offer(m_display, &wl_seat_interface, 7, [](wl_resource* seat) {
        wl_seat_send_capabilities(seat, WL_SEAT_CAPABILITY_POINTER | WL_SEAT_CAPABILITY_KEYBOARD);
        if (wl_resource_get_version(seat) >= WL_SEAT_NAME_SINCE_VERSION)
            wl_seat_send_name(seat, "seat0");
    });
    m_recorder.Offer(m_display, &wl_output_interface, 2, [](wl_resource* output) {
        wl_output_send_geometry(output, 0, 0, 520, 290, WL_OUTPUT_SUBPIXEL_UNKNOWN, "Quantaro", "Test output",
                                WL_OUTPUT_TRANSFORM_NORMAL);
        wl_output_send_mode(output, WL_OUTPUT_MODE_CURRENT | WL_OUTPUT_MODE_PREFERRED, 1920, 1080, 60000);
        wl_output_send_scale(output, 1);
        wl_output_send_done(output);
    });
    m_recorder.Offer(m_display, &wp_viewporter_interface, 1);
    m_recorder.Offer(m_display, &wp_fractional_scale_manager_v1_interface, 1);
    m_recorder.Offer(m_display, &xdg_activation_v1_interface, 1);
    m_recorder.Offer(m_display, &zxdg_decoration_manager_v1_interface, 1);
    if (options.gtkShellForDialogs)
        m_recorder.Offer(m_display, &gtk_shell1_interface, 1);
    else
        m_recorder.Offer(m_display, &xdg_wm_dialog_v1_interface, 1);
    if (options.cursorShapes)
        m_recorder.Offer(m_display, &wp_cursor_shape_manager_v1_interface, 1);
    m_recorder.Offer(m_display, &wl_data_device_manager_interface, 3);

    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        throw std::runtime_error("cannot make the test compositor's connection");
    wl_client_create(m_display, ends[0]);
    m_clientSocket = ends[1];
    m_wakeSource = wl_event_loop_add_fd(wl_display_get_event_loop(m_display), m_wakeFd, WL_EVENT_READABLE,
                                        &TestCompositor::RunWork, this);
    m_thread = std::thread([this] { Loop(); });
}

TestCompositor::~TestCompositor()
{
    // The flag is a plain bool, so it is set on the thread that reads it. Posting the work also
    // wakes the loop, which otherwise sleeps without a limit; the loop sees the flag once the
    // dispatch returns. After the join, this thread has the display to itself.
    OnThread([this] { m_stopping = true; });
    m_thread.join();
    // The display frees the sources it made, not those it was given.
    wl_event_source_remove(m_wakeSource);
    // Destroying the display does not destroy its clients, so they go first. Their resources end
    // here, while the recorder that listens for it is still alive.
    wl_display_destroy_clients(m_display);
    wl_display_destroy(m_display);
    if (m_clientSocket >= 0)
        close(m_clientSocket);
    close(m_wakeFd);
    close(m_requestsFd);
}

// Events are only queued when they are sent. The flush comes before the dispatch because the
// dispatch sleeps with no timeout, and an event left in the buffer would wait there until
// something else woke the loop.
void TestCompositor::Loop()
{
    wl_event_loop* loop = wl_display_get_event_loop(m_display);
    while (!m_stopping) {
        wl_display_flush_clients(m_display);
        wl_event_loop_dispatch(loop, -1);
    }
}

// A read takes the whole count of an eventfd and sets it to zero; the next one fails at once, as
// the descriptor is non-blocking, and ends the loop. Drain before reading the log, not after: a
// request that comes in between then leaves the descriptor readable and the next wait returns at
// once.
void TestCompositor::Drain()
{
    std::uint64_t count;
    while (read(m_requestsFd, &count, sizeof count) > 0) {
    }
}

// ---- Work for the compositor's thread ------------------------------------------------

void TestCompositor::OnThread(std::function<void()> work)
{
    // Work runs in the order it was posted, so a count of finished items is enough to know one's
    // own is done: the poster of ticket 2 waits until m_workFinished is at least 2. Closures may
    // capture the caller's locals by reference, since the caller stays here until then. Calling
    // this from the compositor's thread would wait forever for itself.
    std::unique_lock lock(m_workMutex);
    m_work.push_back(std::move(work));
    const std::uint64_t ticket = ++m_workPosted;
    const std::uint64_t one = 1;
    if (write(m_wakeFd, &one, sizeof one) != sizeof one)
        throw std::runtime_error("cannot wake the test compositor");
    m_workDone.wait(lock, [&] { return m_workFinished >= ticket; });
}

int TestCompositor::RunWork(int fd, std::uint32_t, void* data)
{
    auto* self = static_cast<TestCompositor*>(data);
    std::uint64_t count;
    // Several posts may add up to a single wake, so the count says nothing about how much to do:
    // the loop below runs until the queue is empty.
    while (read(fd, &count, sizeof count) > 0) {
    }
    for (;;) {
        std::function<void()> work;
        {
            const std::lock_guard lock(self->m_workMutex);
            if (self->m_work.empty())
                break;
            work = std::move(self->m_work.front());
            self->m_work.pop_front();
        }
        // The lock is not held here, so others can post while the work runs. The item counts as
        // finished only afterwards, under the lock, so that a waiter cannot check the count and
        // then miss the notification.
        work();
        {
            const std::lock_guard lock(self->m_workMutex);
            ++self->m_workFinished;
        }
        self->m_workDone.notify_all();
    }
    return 0;
}

// ---- What a compositor must answer ---------------------------------------------------

void TestCompositor::Answer(Request& request)
{
    const auto object = [&request](std::size_t i) { return request.args.at(i).object; };
    if (request.Is("wl_surface", "attach")) {
        m_attached[request.target.identity] = object(0);
    } else if (request.Is("wl_surface", "commit")) {
        CommitBuffer(request, request.target);
        // A toplevel's first commit, which carries no buffer, asks for the
        // configure that its first frame waits on.
        const auto xdgSurface = m_xdgSurfaceOf.find(request.target.identity);
        if (xdgSurface == m_xdgSurfaceOf.end() || m_configured[xdgSurface->second.identity])
            return;
        const auto toplevel = m_toplevelOf.find(xdgSurface->second.identity);
        if (toplevel == m_toplevelOf.end())
            return;
        wl_resource* x = m_recorder.Live(xdgSurface->second);
        wl_resource* t = m_recorder.Live(toplevel->second);
        if (x && t) {
            SendConfigure(x, t, false);
            m_configured[xdgSurface->second.identity] = true;
        }
    } else if (request.Is("xdg_wm_base", "get_xdg_surface")) {
        m_xdgSurfaceOf[object(1).identity] = object(0);
    } else if (request.Is("xdg_surface", "get_toplevel")) {
        m_toplevelOf[request.target.identity] = object(0);
        wl_resource* toplevel = m_recorder.Live(object(0));
        if (toplevel && wl_resource_get_version(toplevel) >= XDG_TOPLEVEL_WM_CAPABILITIES_SINCE_VERSION) {
            wl_array capabilities;
            wl_array_init(&capabilities);
            for (const std::uint32_t c : m_options.wmCapabilities)
                *static_cast<std::uint32_t*>(wl_array_add(&capabilities, sizeof c)) = c;
            xdg_toplevel_send_wm_capabilities(toplevel, &capabilities);
            wl_array_release(&capabilities);
        }
    } else if (request.Is("zxdg_toplevel_decoration_v1", "set_mode")) {
        if (wl_resource* decoration = m_recorder.Live(request.target))
            zxdg_toplevel_decoration_v1_send_configure(
                decoration, m_options.decoratesWindows
                                ? static_cast<std::uint32_t>(ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE)
                                : static_cast<std::uint32_t>(request.args.at(0).number));
    } else if (request.Is("xdg_toplevel", "set_minimized") && m_options.minimizes) {
        for (const auto& [xdgSurface, t] : m_toplevelOf)
            if (t == request.target) {
                wl_resource* x = m_recorder.Live(ObjectRef{"xdg_surface", 0, xdgSurface});
                wl_resource* top = m_recorder.Live(t);
                if (x && top) {
                    SendConfigure(x, top, false);
                    if (m_options.restoresAtOnce)
                        SendConfigure(x, top, true);
                }
            }
    } else if (request.Is("wl_seat", "get_keyboard")) {
        if (wl_resource* keyboard = m_recorder.Live(object(0)))
            SendKeymap(keyboard);
    } else if (request.Is("wl_data_offer", "receive")) {
        Argument& fd = request.args.at(1);
        if (m_source && request.args.at(0).text)
            m_source(*request.args.at(0).text, std::exchange(fd.fd, -1));
    } else if (request.Is("wp_fractional_scale_manager_v1", "get_fractional_scale")) {
        m_fractionalScaleOf[object(1).identity] = object(0);
        if (m_options.preferredScale)
            if (wl_resource* scale = m_recorder.Live(object(0)))
                wp_fractional_scale_v1_send_preferred_scale(scale, *m_options.preferredScale);
    }
}

void TestCompositor::CommitBuffer(Request& commit, const ObjectRef& surface)
{
    const auto attached = m_attached.find(surface.identity);
    if (attached == m_attached.end())
        return;
    wl_resource* buffer = m_recorder.Live(attached->second);
    // An attached buffer counts for one commit. Without this, a later commit with no new attach
    // would be logged with the old buffer again.
    m_attached.erase(attached);
    wl_shm_buffer* shm = buffer ? wl_shm_buffer_get(buffer) : nullptr;
    if (!shm)
        return;
    auto contents = std::make_shared<BufferContents>();
    contents->width = wl_shm_buffer_get_width(shm);
    contents->height = wl_shm_buffer_get_height(shm);
    contents->format = wl_shm_buffer_get_format(shm);
    // The stride is in bytes and may be more than a row's pixels take, while the copy is packed.
    // At width 3 and stride 16, row 2 is read from byte 32 and written from pixel 6.
    const auto stride = static_cast<std::size_t>(wl_shm_buffer_get_stride(shm));
    const auto width = static_cast<std::size_t>(contents->width);
    contents->pixels.resize(width * static_cast<std::size_t>(contents->height));
    // Between begin and end, libwayland turns a fault on memory the client has shrunk into a
    // protocol error for that client, instead of a crash of this process.
    wl_shm_buffer_begin_access(shm);
    const auto* data = static_cast<const std::uint8_t*>(wl_shm_buffer_get_data(shm));
    for (std::size_t y = 0; y < static_cast<std::size_t>(contents->height); ++y)
        std::memcpy(contents->pixels.data() + y * width, data + y * stride, width * sizeof(std::uint32_t));
    wl_shm_buffer_end_access(shm);
    commit.buffer = std::move(contents);
    // The pixels are copied: the program may draw into the buffer again.
    wl_buffer_send_release(buffer);
}

// The toplevel's event carries the size and states, and the xdg_surface's event with its serial
// completes the set, so it must follow. A size of 0 by 0 leaves the choice to the client.
void TestCompositor::SendConfigure(wl_resource* xdgSurface, wl_resource* toplevel, bool activated)
{
    wl_array states;
    wl_array_init(&states);
    if (activated)
        *static_cast<std::uint32_t*>(wl_array_add(&states, sizeof(std::uint32_t))) = XDG_TOPLEVEL_STATE_ACTIVATED;
    xdg_toplevel_send_configure(toplevel, 0, 0, &states);
    wl_array_release(&states);
    xdg_surface_send_configure(xdgSurface, wl_display_next_serial(m_display));
}

// ---- The events a test plays ---------------------------------------------------------

std::uint32_t TestCompositor::PointerEnter(const ObjectRef& surface, double x, double y)
{
    // Remains 0 if there is no pointer or the surface is gone, in which case nothing was sent.
    std::uint32_t serial = 0;
    OnThread([&] {
        wl_resource* pointer = m_recorder.Newest("wl_pointer");
        wl_resource* target = m_recorder.Live(surface);
        if (!pointer || !target)
            return;
        serial = wl_display_next_serial(m_display);
        wl_pointer_send_enter(pointer, serial, target, wl_fixed_from_double(x), wl_fixed_from_double(y));
        SendFrame(pointer);
    });
    return serial;
}

void TestCompositor::PointerMotion(double x, double y)
{
    OnThread([&] {
        if (wl_resource* pointer = m_recorder.Newest("wl_pointer")) {
            // The time goes up by one with each motion or button event and is not tied to a clock,
            // so it is the same in each run.
            wl_pointer_send_motion(pointer, ++m_time, wl_fixed_from_double(x), wl_fixed_from_double(y));
            SendFrame(pointer);
        }
    });
}

std::uint32_t TestCompositor::PointerButton(bool pressed)
{
    std::uint32_t serial = 0;
    OnThread([&] {
        if (wl_resource* pointer = m_recorder.Newest("wl_pointer")) {
            serial = wl_display_next_serial(m_display);
            wl_pointer_send_button(pointer, serial, ++m_time, kButtonLeft,
                                   pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
            SendFrame(pointer);
        }
    });
    return serial;
}

void TestCompositor::PointerLeave(const ObjectRef& surface)
{
    OnThread([&] {
        wl_resource* pointer = m_recorder.Newest("wl_pointer");
        wl_resource* target = m_recorder.Live(surface);
        if (pointer && target) {
            wl_pointer_send_leave(pointer, wl_display_next_serial(m_display), target);
            SendFrame(pointer);
        }
    });
}

void TestCompositor::KeyboardKeymap(const std::string& text)
{
    OnThread([&] {
        wl_resource* keyboard = m_recorder.Newest("wl_keyboard");
        const int fd = memfd_create("keymap", MFD_CLOEXEC);
        if (!keyboard || fd < 0)
            return;
        const std::size_t size = text.size() + 1; // with its ending zero byte
        if (write(fd, text.c_str(), size) == static_cast<ssize_t>(size))
            wl_keyboard_send_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<std::uint32_t>(size));
        close(fd);
    });
}

void TestCompositor::KeyboardEnter(const ObjectRef& surface)
{
    OnThread([&] {
        wl_resource* keyboard = m_recorder.Newest("wl_keyboard");
        wl_resource* target = m_recorder.Live(surface);
        if (!keyboard || !target)
            return;
        wl_array keys;
        wl_array_init(&keys);
        wl_keyboard_send_enter(keyboard, wl_display_next_serial(m_display), target, &keys);
        wl_array_release(&keys);
    });
}

void TestCompositor::KeyboardModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                                       std::uint32_t group)
{
    OnThread([&] {
        if (wl_resource* keyboard = m_recorder.Newest("wl_keyboard"))
            wl_keyboard_send_modifiers(keyboard, wl_display_next_serial(m_display), depressed, latched, locked, group);
    });
}

void TestCompositor::KeyboardKey(std::uint32_t evdevKey, bool pressed)
{
    OnThread([&] {
        if (wl_resource* keyboard = m_recorder.Newest("wl_keyboard"))
            wl_keyboard_send_key(keyboard, wl_display_next_serial(m_display), ++m_time, evdevKey,
                                 pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    });
}

void TestCompositor::KeyboardLeave(const ObjectRef& surface)
{
    OnThread([&] {
        wl_resource* keyboard = m_recorder.Newest("wl_keyboard");
        wl_resource* target = m_recorder.Live(surface);
        if (keyboard && target)
            wl_keyboard_send_leave(keyboard, wl_display_next_serial(m_display), target);
    });
}

void TestCompositor::Configure(const ObjectRef& toplevel, bool activated)
{
    OnThread([&] {
        // The map leads from xdg_surface to toplevel, so the toplevel is searched among the
        // values, and its xdg_surface is looked up from the identity that is the key.
        for (const auto& [xdgSurface, t] : m_toplevelOf)
            if (t == toplevel) {
                wl_resource* x = m_recorder.Live(ObjectRef{"xdg_surface", 0, xdgSurface});
                wl_resource* top = m_recorder.Live(toplevel);
                if (x && top)
                    SendConfigure(x, top, activated);
            }
    });
}

void TestCompositor::PreferredScale(const ObjectRef& surface, std::uint32_t scale)
{
    OnThread([&] {
        // Does nothing unless the program has asked for the surface's fractional scale. A value of
        // 180 stands for 1.5.
        const auto found = m_fractionalScaleOf.find(surface.identity);
        if (found == m_fractionalScaleOf.end())
            return;
        if (wl_resource* fractional = m_recorder.Live(found->second))
            wp_fractional_scale_v1_send_preferred_scale(fractional, scale);
    });
}

void TestCompositor::GrantToken(const ObjectRef& token, const std::string& name)
{
    OnThread([&] {
        if (wl_resource* t = m_recorder.Live(token))
            xdg_activation_token_v1_send_done(t, name.c_str());
    });
}

void TestCompositor::OfferSelection(const std::vector<std::string>& types, Source source)
{
    OnThread([&] {
        m_source = std::move(source);
        wl_resource* device = m_recorder.Newest("wl_data_device");
        if (!device)
            return;
        wl_resource* offer = m_recorder.MakeForClient(device, &wl_data_offer_interface);
        if (!offer)
            return;
        wl_data_device_send_data_offer(device, offer);
        for (const std::string& type : types)
            wl_data_offer_send_offer(offer, type.c_str());
        wl_data_device_send_selection(device, offer);
    });
}
