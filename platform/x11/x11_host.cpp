// The X11 host: start-up, the wait, the server's events turned into the
// model's input, and the windows kept as the model describes them.
//
//   1. Start and end
//   2. The wait
//   3. What the model pushes
//   4. Events
//   5. Activation and grabs
//   6. The desktop

#include "platform/x11/x11_host.h"

#include "platform/win/display_dpi.h"
#include "platform/win/input.h"
#include "platform/win/key_input.h"
#include "platform/win/messages.h"
#include "platform/x11/x11_properties.h"
#include "platform/x11/x11_selections.h"

#include <xcb/shm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr std::uint32_t kIconicState = 3;
constexpr std::uint32_t kNormalState = 1;
// A message sent to the root with these masks reaches the window manager, which is the client that
// selects substructure redirection there.
constexpr std::uint32_t kRootMessageMask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;

// _NET_WM_MOVERESIZE's directions.
constexpr std::uint32_t kMoveResizeSizeTopLeft = 0, kMoveResizeSizeTop = 1, kMoveResizeSizeTopRight = 2,
                        kMoveResizeSizeRight = 3, kMoveResizeSizeBottomRight = 4, kMoveResizeSizeBottom = 5,
                        kMoveResizeSizeBottomLeft = 6, kMoveResizeSizeLeft = 7, kMoveResizeMove = 8,
                        kMoveResizeSizeKeyboard = 9, kMoveResizeMoveKeyboard = 10;

Selection SelectionOf(ClipboardKind kind)
{
    return kind == ClipboardKind::Primary ? Selection::Primary : Selection::Clipboard;
}

// Turns a set of edge flags into one direction. Corners are tested before sides because a corner
// sets two flags: top and left give 0, top alone gives 1. With no flag set the result is the right
// edge.
std::uint32_t DirectionOf(unsigned edges)
{
    const bool left = edges & kEdgeLeft, right = edges & kEdgeRight, top = edges & kEdgeTop,
               bottom = edges & kEdgeBottom;
    if (top && left)
        return kMoveResizeSizeTopLeft;
    if (top && right)
        return kMoveResizeSizeTopRight;
    if (bottom && left)
        return kMoveResizeSizeBottomLeft;
    if (bottom && right)
        return kMoveResizeSizeBottomRight;
    if (top)
        return kMoveResizeSizeTop;
    if (bottom)
        return kMoveResizeSizeBottom;
    if (left)
        return kMoveResizeSizeLeft;
    return kMoveResizeSizeRight;
}

// A startup notification message value: spaces, quotes and backslashes
// are escaped with a backslash.
std::string Escaped(const std::string& value)
{
    std::string out;
    for (const char c : value) {
        if (c == ' ' || c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace

// ---- 1. Start and end ----------------------------------------------------------

std::unique_ptr<X11Host> X11Host::Open(const std::string& program, const std::string& applicationId,
                                       std::string& error)
{
    std::unique_ptr<X11Display> display = X11Display::Open(error);
    if (!display)
        return nullptr;
    return std::unique_ptr<X11Host>(new X11Host(std::move(display), program, applicationId));
}

X11Host::X11Host(std::unique_ptr<X11Display> display, const std::string& program, const std::string& applicationId)
    : m_display(std::move(display)), m_program(program), m_applicationId(applicationId),
      m_desktop(std::make_unique<X11Desktop>(*m_display)), m_cursors(*m_display)
{
    xcb_connection_t* c = m_display->Connection();
    // A window nobody sees: it owns the selections, gets their answers and
    // leads the program's windows as a group. The selections themselves are
    // set up at the first use of the clipboard, which a program that is only
    // looked at never makes.
    m_leader = xcb_generate_id(c);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_leader, m_display->Root(), -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    // The launcher's startup notification ends when the first window maps;
    // programs started from this one start their own.
    if (const char* id = std::getenv("DESKTOP_STARTUP_ID"); id && *id) {
        m_startupId = id;
        unsetenv("DESKTOP_STARTUP_ID");
    }
    // The density: the user's own setting if it makes sense here, else the
    // desktop's, else 96. The user hears why a setting was refused.
    const char* setting = std::getenv("QUANTARO_DPI");
    m_dpiFixed = setting && *setting;
    const DpiChoice choice =
        ChooseDisplayDpi(m_dpiFixed ? std::optional<std::string_view>(setting) : std::nullopt, m_desktop->Dpi(),
                         "Xft.dpi");
    if (choice.refusal) {
        std::fprintf(stderr, "%s: %s\n", m_program.c_str(), choice.refusal->c_str());
        m_dpiFixed = false;
    }
    m_dpi = choice.dpi;
    SetCurrentHost(this);
    InputDpiChanged(m_dpi);
    xcb_flush(c);
}

X11Host::~X11Host()
{
    // What the user copied outlives the program where a clipboard manager runs.
    if (m_selections && !xcb_connection_has_error(m_display->Connection()))
        m_selections->HandOver([](XcbEvent) {});
    m_selections.reset();
    m_windows.clear();
    for (xcb_generic_event_t* event : m_kept)
        std::free(event);
    for (xcb_generic_event_t* request : m_requests)
        std::free(request);
    if (!xcb_connection_has_error(m_display->Connection())) {
        xcb_destroy_window(m_display->Connection(), m_leader);
        xcb_flush(m_display->Connection());
    }
    SetCurrentHost(nullptr);
}

// An xcb connection that has failed stays failed, so asking at a few points of the wait is enough
// to notice it.
void X11Host::CheckConnection()
{
    if (xcb_connection_has_error(m_display->Connection()))
        Lost("the connection to the display was lost");
}

std::time_t X11Host::WallTime() { return std::time(nullptr); }

// ---- 2. The wait ---------------------------------------------------------------

void X11Host::WaitForInput(std::optional<Millis> deadline)
{
    xcb_connection_t* c = m_display->Connection();
    // Prepare the read: what XCB holds already, and the events kept while a
    // selection was read, are taken without a sleep. Other clients'
    // requests for the selections wait for the input that came with them,
    // and are then served a few at a time.
    const bool handled = HandlePending();
    ServeRequests();
    xcb_flush(c);
    CheckConnection();
    if (handled || !m_requests.empty())
        return;
    if (!m_waits.Sleep(deadline))
        Lost("cannot wait for the display");
    // The server's events first, then the other parts: the selections'
    // stale transfers, and the program's own.
    m_waits.Dispatch();
    CheckConnection();
    xcb_flush(c);
}

WaitInterest X11Host::DisplayPart::Interest() { return {m_host.m_display->FileDescriptor(), kWaitRead}; }

void X11Host::DisplayPart::Ready(unsigned)
{
    m_host.HandlePending();
    m_host.ServeRequests();
}

bool X11Host::HandlePending()
{
    bool any = false;
    while (!m_kept.empty()) {
        xcb_generic_event_t* event = m_kept.front();
        m_kept.pop_front();
        Handle(event);
        std::free(event);
        any = true;
    }
    // A client that keeps sending may keep the queue full: what is left
    // after this many is taken at the next turn.
    for (int taken = 0; taken < kMostEventsAtOnce; ++taken) {
        xcb_generic_event_t* event = xcb_poll_for_event(m_display->Connection());
        if (!event)
            break;
        Handle(event);
        std::free(event);
        any = true;
    }
    FollowFocusLoss();
    return any;
}

void X11Host::KeepRequest(const xcb_generic_event_t& request)
{
    if (m_requests.size() >= X11Selections::kMostWaitingRequests) {
        m_selections->Refuse(request);
        return;
    }
    // A request is one of the core protocol's events of 32 bytes.
    auto* copy = static_cast<xcb_generic_event_t*>(std::malloc(32));
    std::memcpy(copy, &request, 32);
    m_requests.push_back(copy);
}

void X11Host::ServeRequests()
{
    for (std::size_t served = 0; served < X11Selections::kServedPerTurn && !m_requests.empty(); ++served) {
        xcb_generic_event_t* request = m_requests.front();
        m_requests.pop_front();
        m_selections->Handle(*request);
        std::free(request);
    }
}

// ---- 3. What the model pushes ------------------------------------------------------

X11Window* X11Host::Find(HWND hwnd)
{
    // A null handle finds nothing, so a description without an owner gets no owner window.
    for (const auto& w : m_windows)
        if (hwnd && w->Handle() == hwnd)
            return w.get();
    return nullptr;
}

X11Window* X11Host::FindX(xcb_window_t window)
{
    for (const auto& w : m_windows)
        if (w->Id() == window)
            return w.get();
    return nullptr;
}

void X11Host::WindowChanged(const WindowDescription& description)
{
    const X11Window* owner = Find(description.owner);
    const xcb_window_t ownerId = owner ? owner->Id() : xcb_window_t{XCB_WINDOW_NONE};
    X11Window* w = Find(description.window);
    if (!w) {
        m_windows.push_back(std::make_unique<X11Window>(*m_display, description, ownerId, m_applicationId,
                                                        m_program, m_leader));
        w = m_windows.back().get();
        if (m_cursor) {
            const xcb_cursor_t cursor = m_cursors.Of(*m_cursor);
            xcb_change_window_attributes(m_display->Connection(), w->Id(), XCB_CW_CURSOR, &cursor);
        }
    }
    const bool wasMinimized = w->Description().minimized;
    w->Update(description, ownerId);
    // Without a window manager nobody takes a minimized window off the
    // screen: it stays as it was, and the model is told so.
    if (description.minimized && !wasMinimized && !m_desktop->HasWindowManager())
        InputRestore(description.window);
    UpdateGrab();
}

void X11Host::WindowDestroyed(HWND hwnd)
{
    // The window leaves the list before UpdateGrab runs, so a menu that is destroyed can no longer
    // be chosen to hold the grab. The two handles are cleared so that neither goes on naming a
    // window that is gone.
    std::erase_if(m_windows, [hwnd](const auto& w) { return w->Handle() == hwnd; });
    if (m_active == hwnd)
        m_active = nullptr;
    if (m_focusPending == hwnd)
        m_focusPending = nullptr;
    UpdateGrab();
}

void X11Host::Present(HWND hwnd, const Framebuffer& pixels, std::span<const RECT> changed)
{
    if (X11Window* w = Find(hwnd))
        w->Present(pixels, changed);
}

void X11Host::SetCursorShape(CursorShape shape)
{
    // Before the first call m_cursor is empty and equals no shape, so that call goes through;
    // repeating the same shape later costs no requests.
    if (m_cursor == shape)
        return;
    m_cursor = shape;
    const xcb_cursor_t cursor = m_cursors.Of(shape);
    for (const auto& w : m_windows)
        xcb_change_window_attributes(m_display->Connection(), w->Id(), XCB_CW_CURSOR, &cursor);
}

bool X11Host::BeginMoveSize(HWND hwnd, MoveSizeKind kind, bool byKeyboard, unsigned edges)
{
    X11Window* w = Find(hwnd);
    const X11Atoms& a = m_display->Atoms();
    if (!w || w->IsPopup() || !w->Viewable() || !m_desktop->Supports(a._NET_WM_MOVERESIZE))
        return false;
    xcb_connection_t* c = m_display->Connection();
    std::uint32_t direction = 0;
    if (byKeyboard)
        direction = kind == MoveSizeKind::Move ? kMoveResizeMoveKeyboard : kMoveResizeSizeKeyboard;
    else
        direction = kind == MoveSizeKind::Move ? kMoveResizeMove : DirectionOf(edges);
    // A drag starts where its press was, wherever the pointer has gone
    // since: the window keeps the place under the pointer that was grabbed.
    std::int16_t x = m_press.x, y = m_press.y;
    if (byKeyboard || !m_press.button) {
        if (xcb_query_pointer_reply_t* pointer =
                xcb_query_pointer_reply(c, xcb_query_pointer(c, m_display->Root()), nullptr)) {
            x = pointer->root_x;
            y = pointer->root_y;
            std::free(pointer);
        }
    }
    // The window manager takes the pointer from here: the press that began
    // the drag must not hold it.
    if (!byKeyboard)
        xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = w->Id();
    message.type = a._NET_WM_MOVERESIZE;
    message.data.data32[0] = static_cast<std::uint32_t>(x);
    message.data.data32[1] = static_cast<std::uint32_t>(y);
    message.data.data32[2] = direction;
    message.data.data32[3] = byKeyboard ? 0 : m_press.button; // the button that drags
    message.data.data32[4] = 1;                  // asked by an application
    xcb_send_event(c, 0, m_display->Root(), kRootMessageMask, reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    return true;
}

X11Selections& X11Host::Selections()
{
    if (!m_selections)
        m_selections = std::make_unique<X11Selections>(m_display->Connection(), m_leader, m_waits);
    return *m_selections;
}

xcb_timestamp_t X11Host::SelectionTime()
{
    if (m_userTime != XCB_CURRENT_TIME)
        return m_userTime;
    return Selections().ServerTime([this](XcbEvent event) { m_kept.push_back(event.release()); })
        .value_or(XCB_CURRENT_TIME);
}

std::optional<std::string> X11Host::GetClipboardText(ClipboardKind kind)
{
    const EventSink keep = [this](XcbEvent event) { m_kept.push_back(event.release()); };
    return Selections().Read(SelectionOf(kind), SelectionTime(), keep);
}

bool X11Host::ClipboardHasText(ClipboardKind kind)
{
    const EventSink keep = [this](XcbEvent event) { m_kept.push_back(event.release()); };
    return Selections().HasText(SelectionOf(kind), SelectionTime(), keep);
}

void X11Host::SetClipboardText(std::string_view utf8, ClipboardKind kind)
{
    Selections().Own(SelectionOf(kind), std::string(utf8), SelectionTime());
}

// ---- 4. Events ---------------------------------------------------------------------

void X11Host::UserTime(xcb_timestamp_t time)
{
    // Zero is CurrentTime and not a moment, so it must not overwrite a real time already recorded.
    if (time != XCB_CURRENT_TIME)
        m_userTime = time;
}

void X11Host::Handle(xcb_generic_event_t* event)
{
    const std::uint8_t type = event->response_type & 0x7F;
    if (type == 0) {
        // A window destroyed behind our back fails every request about it.
        const auto* error = reinterpret_cast<const xcb_generic_error_t*>(event);
        if ((error->error_code == XCB_WINDOW || error->error_code == XCB_DRAWABLE) && FindX(error->resource_id))
            Lost("a window of the program was destroyed by another program");
        return;
    }
    // Who is offered an event, in this order, and why:
    //  1. The selections. Other clients' requests for our text are kept and
    //     served a few at a time (ServeRequests), so that a client that asks
    //     without end cannot starve the user's input. The rest of their
    //     protocol (answers, ownership lost, PropertyNotify about their
    //     transfer properties and a requestor's window) is theirs, and comes
    //     before the desktop, which reads PropertyNotify too.
    //  2. The keyboard's XKB events: a new keymap, and the modifier and
    //     layout state, before any key below is turned into input with them.
    //  3. Shared memory: a completion tells a window that the server is done
    //     with its frame, which it may then paint into again.
    //  4. The desktop: the root window's properties, the settings manager
    //     and RandR (the density, the work area, the window manager), after
    //     which the density is followed. It takes only what changed what it
    //     knows, and leaves the rest to the windows.
    // Whatever is left is the windows' own input and placement, below.
    if (m_selections && m_selections->IsRequest(*event)) {
        KeepRequest(*event);
        return;
    }
    if (m_selections && m_selections->Handle(*event))
        return;
    if (m_keyboard && m_keyboard->Handle(event))
        return;
    if (m_display->HasShm() && type == m_display->ShmCompletionEvent()) {
        for (const auto& w : m_windows)
            if (w->HandleShmCompletion(event))
                break;
        return;
    }
    if (m_desktop->Handle(event)) {
        FollowDpi();
        return;
    }
    switch (type) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        const auto* e = reinterpret_cast<const xcb_key_press_event_t*>(event);
        UserTime(e->time);
        // The keyboard is loaded and its keymap compiled when the first key
        // comes: a program that is only looked at, or used with the mouse,
        // never needs them. Without it keys do nothing, which is said once.
        if (!m_keyboard && !m_keyboardTried) {
            m_keyboardTried = true;
            std::string reason;
            m_keyboard = LoadX11Keyboard(m_display->Connection(), reason);
            if (!m_keyboard)
                Notice("keys cannot be read: " + reason);
        }
        std::vector<KeyInput> keys;
        if (m_keyboard)
            m_keyboard->Key(e->detail, type == XCB_KEY_PRESS, keys);
        DeliverKeyInputs(keys);
        break;
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
        HandleButton(*reinterpret_cast<const xcb_button_press_event_t*>(event), type == XCB_BUTTON_PRESS);
        break;
    case XCB_MOTION_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_motion_notify_event_t*>(event);
        if (const X11Window* w = FindX(e->event))
            InputMouseMove(w->Handle(), {e->event_x, e->event_y});
        break;
    }
    case XCB_ENTER_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_enter_notify_event_t*>(event);
        if (const X11Window* w = FindX(e->event))
            InputMouseMove(w->Handle(), {e->event_x, e->event_y});
        break;
    }
    case XCB_LEAVE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_leave_notify_event_t*>(event);
        if (e->mode == XCB_NOTIFY_MODE_NORMAL && e->detail != XCB_NOTIFY_DETAIL_INFERIOR)
            InputMouseLeave();
        break;
    }
    case XCB_EXPOSE: {
        const auto* e = reinterpret_cast<const xcb_expose_event_t*>(event);
        if (X11Window* w = FindX(e->window)) {
            w->Exposed();
            InputExposed(w->Handle());
        }
        break;
    }
    case XCB_CONFIGURE_NOTIFY: HandleConfigure(*reinterpret_cast<const xcb_configure_notify_event_t*>(event)); break;
    case XCB_MAP_NOTIFY:
        if (X11Window* w = FindX(reinterpret_cast<const xcb_map_notify_event_t*>(event)->window)) {
            w->Mapped(true);
            HandleMap(*w);
        }
        break;
    case XCB_UNMAP_NOTIFY:
        if (X11Window* w = FindX(reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window)) {
            w->Mapped(false);
            UpdateGrab();
        }
        break;
    case XCB_DESTROY_NOTIFY:
        // Ours go only once the model has let them go, so one that goes
        // while it is still ours was destroyed by another program.
        if (FindX(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window))
            Lost("a window of the program was destroyed by another program");
        break;
    case XCB_PROPERTY_NOTIFY: HandleProperty(*reinterpret_cast<const xcb_property_notify_event_t*>(event)); break;
    case XCB_CLIENT_MESSAGE: HandleClientMessage(*reinterpret_cast<const xcb_client_message_event_t*>(event)); break;
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT:
        HandleFocus(*reinterpret_cast<const xcb_focus_in_event_t*>(event), type == XCB_FOCUS_IN);
        break;
    default: break;
    }
}

void X11Host::HandleButton(const xcb_button_press_event_t& e, bool down)
{
    UserTime(e.time);
    const X11Window* w = FindX(e.event);
    if (!w)
        return;
    if (down && e.detail >= 1 && e.detail <= 3)
        m_press = {e.root_x, e.root_y, e.detail};
    const POINT at{e.event_x, e.event_y};
    switch (e.detail) {
    case 1: InputMouseButton(w->Handle(), at, MouseButton::Left, down); break;
    case 2: InputMouseButton(w->Handle(), at, MouseButton::Middle, down); break;
    case 3: InputMouseButton(w->Handle(), at, MouseButton::Right, down); break;
    case 4:
    case 5:
        // The wheel is a pair of buttons: each notch a press and a release.
        if (down)
            InputMouseWheel(w->Handle(), at, e.detail == 4 ? WHEEL_DELTA : -WHEEL_DELTA);
        break;
    default: break;
    }
}

void X11Host::HandleConfigure(const xcb_configure_notify_event_t& e)
{
    X11Window* w = FindX(e.window);
    if (!w || w->IsPopup())
        return;
    // The right and bottom edges are exclusive: x 100 with width 640 gives right 740.
    RECT rect{e.x, e.y, e.x + e.width, e.y + e.height};
    // Only the window manager's own notices, sent as events, give a
    // reparented window's place on the screen; the server's are relative to
    // the frame around it.
    if (!(e.response_type & 0x80)) {
        xcb_connection_t* c = m_display->Connection();
        // Asks where the window's own corner lies on the root. A window at 4, 24 inside a frame at
        // 100, 100 is reported by the server as 4, 24 and becomes 104, 124 here. Without a reply
        // the event's numbers stand.
        if (xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
                c, xcb_translate_coordinates(c, e.window, m_display->Root(), 0, 0), nullptr)) {
            rect = {at->dst_x, at->dst_y, at->dst_x + e.width, at->dst_y + e.height};
            std::free(at);
        }
    }
    // A notice that matches what the window already records is not passed on, so a placement the
    // model asked for does not come back to it as news.
    if (rect == w->Description().rect)
        return;
    w->Placed(rect);
    InputWindowPlaced(w->Handle(), rect);
}

void X11Host::HandleMap(X11Window& w)
{
    // A popup does not end the startup notification; the first ordinary window does.
    if (!w.IsPopup())
        CompleteStartup();
    if (m_focusPending == w.Handle()) {
        // Cleared first, so that the postponed request is carried out once and not at every later
        // map.
        m_focusPending = nullptr;
        Focus(w);
    }
    UpdateGrab();
}

void X11Host::HandleProperty(const xcb_property_notify_event_t& e)
{
    X11Window* w = FindX(e.window);
    if (!w || e.atom != m_display->Atoms().WM_STATE)
        return;
    // The property has its own atom as its type as well as its name. Its first value is the state;
    // an empty result means the property is gone or unreadable, and nothing is changed.
    const std::vector<std::uint32_t> state =
        GetCardinals(m_display->Connection(), e.window, m_display->Atoms().WM_STATE, m_display->Atoms().WM_STATE, 2);
    if (state.empty())
        return;
    // A third state, withdrawn, also counts as not iconic here, which is why restoring below asks
    // for the normal state explicitly.
    const bool iconic = state[0] == kIconicState;
    if (iconic == w->Iconic())
        return;
    w->SetIconic(iconic);
    // The model is told only where its description disagrees with the server, so a minimise that
    // it began itself is not reported back.
    if (iconic && !w->Description().minimized) {
        InputMinimize(w->Handle());
        // A modal box never hides alone: its owner, locked while the box is
        // open, goes with it, and comes back with it.
        if (w->Description().modal)
            if (X11Window* owner = Find(w->Description().owner); owner && !owner->Iconic()) {
                // This asks the window manager to iconify the owner. The owner's own WM_STATE
                // change then comes through this method like any other.
                xcb_client_message_event_t message{};
                message.response_type = XCB_CLIENT_MESSAGE;
                message.format = 32;
                message.window = owner->Id();
                message.type = m_display->Atoms().WM_CHANGE_STATE;
                message.data.data32[0] = kIconicState;
                xcb_send_event(m_display->Connection(), 0, m_display->Root(), kRootMessageMask,
                               reinterpret_cast<const char*>(&message));
            }
    } else if (!iconic && state[0] == kNormalState && w->Description().minimized) {
        InputRestore(w->Handle());
    }
}

void X11Host::HandleClientMessage(const xcb_client_message_event_t& e)
{
    const X11Atoms& a = m_display->Atoms();
    if (e.type != a.WM_PROTOCOLS || e.format != 32)
        return;
    // The close is passed on as a request; the window itself stays until the model destroys it.
    if (e.data.data32[0] == a.WM_DELETE_WINDOW) {
        if (const X11Window* w = FindX(e.window))
            InputCloseRequest(w->Handle());
    } else if (e.data.data32[0] == a._NET_WM_PING) {
        // The window manager asks whether the program still answers.
        xcb_client_message_event_t pong = e;
        // The answer is the same message with only the window changed to the root, so the window
        // manager can match it by the data it sent.
        pong.window = m_display->Root();
        xcb_send_event(m_display->Connection(), 0, m_display->Root(), kRootMessageMask,
                       reinterpret_cast<const char*>(&pong));
    }
}

// ---- 5. Activation and grabs -------------------------------------------------------

void X11Host::ActivateWindow(HWND hwnd)
{
    X11Window* w = Find(hwnd);
    if (!w || w->IsPopup())
        return;
    // Recorded at once, without waiting for the server to confirm it by a focus event.
    m_active = hwnd;
    // The server refuses focus to a window that is not viewable, so the request waits in
    // m_focusPending until HandleMap.
    if (w->Viewable())
        Focus(*w);
    else
        m_focusPending = hwnd;
}

void X11Host::Focus(X11Window& w)
{
    xcb_connection_t* c = m_display->Connection();
    const X11Atoms& a = m_display->Atoms();
    if (m_desktop->Supports(a._NET_ACTIVE_WINDOW)) {
        // The window manager raises and focuses, as it does for its own
        // reasons, and keeps one caption active.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = w.Id();
        message.type = a._NET_ACTIVE_WINDOW;
        message.data.data32[0] = 1; // asked by an application
        // The time of the last user input lets the window manager judge whether the request
        // follows from something the user did.
        message.data.data32[1] = m_userTime;
        xcb_send_event(c, 0, m_display->Root(), kRootMessageMask, reinterpret_cast<const char*>(&message));
        return;
    }
    // Without a window manager the program gives the keyboard itself.
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, w.Id(), XCB_CONFIG_WINDOW_STACK_MODE, &above);
    // If the window later stops being viewable, the focus falls back to its parent.
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, w.Id(), XCB_CURRENT_TIME);
}

void X11Host::HandleFocus(const xcb_focus_in_event_t& e, bool in)
{
    // The window manager's grab (its own key binding, its window menu)
    // takes the keyboard without taking the activation.
    if (!in && e.mode == XCB_NOTIFY_MODE_GRAB && m_grabbing == XCB_WINDOW_NONE && FindX(e.event)) {
        if (m_keyboard)
            m_keyboard->Leave();
        InputKeyboardLeft();
        return;
    }
    // A menu's keyboard grab moves no activation, nor do focus changes
    // inside a window or to the pointer's window.
    if (e.mode == XCB_NOTIFY_MODE_GRAB || e.mode == XCB_NOTIFY_MODE_UNGRAB ||
        e.detail == XCB_NOTIFY_DETAIL_INFERIOR || e.detail == XCB_NOTIFY_DETAIL_POINTER)
        return;
    const X11Window* w = FindX(e.event);
    if (!w || w->IsPopup())
        return;
    if (in) {
        m_focusLost = false;
        m_active = w->Handle();
        InputActivate(w->Handle());
    } else if (w->Handle() == m_active) {
        m_focusLost = true;
    }
}

void X11Host::FollowFocusLoss()
{
    // A loss followed by a gain in one batch is a move between our own
    // windows; a loss alone may be one too, so the server is asked.
    if (!std::exchange(m_focusLost, false))
        return;
    xcb_connection_t* c = m_display->Connection();
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t to = focus ? focus->focus : xcb_window_t{XCB_WINDOW_NONE};
    std::free(focus);
    if (FindX(to))
        return;
    m_active = nullptr;
    if (m_keyboard)
        m_keyboard->Leave();
    InputDeactivate();
}

void X11Host::UpdateGrab()
{
    // A menu or a dropped list that shows holds the pointer and the
    // keyboard, so that a click anywhere else closes it and keys reach it;
    // every way it goes lets them go.
    xcb_window_t wanted = XCB_WINDOW_NONE;
    // The loop has no break, so the last match wins. Windows are kept in order of creation, so a
    // submenu opened from a menu takes the grab, and when it goes the menu gets it back.
    for (const auto& w : m_windows)
        if (w->Grabs() && w->Description().visible && w->Viewable())
            wanted = w->Id();
    // This method runs after many kinds of change; the comparison keeps it from sending a new grab
    // when the holder is the same.
    if (wanted == m_grabbing)
        return;
    xcb_connection_t* c = m_display->Connection();
    m_grabbing = wanted;
    if (wanted == XCB_WINDOW_NONE) {
        xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
        return;
    }
    const std::uint16_t pointerEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                        XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                                        XCB_EVENT_MASK_LEAVE_WINDOW;
    // The 1 is owner_events: events over the program's other windows still go to those windows,
    // while the rest are reported to the grabbing one. The reply is discarded rather than awaited,
    // which saves a round trip and keeps xcb from storing it.
    xcb_discard_reply(c, xcb_grab_pointer(c, 1, wanted, pointerEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                          XCB_WINDOW_NONE, XCB_CURSOR_NONE, XCB_CURRENT_TIME)
                             .sequence);
    xcb_discard_reply(
        c, xcb_grab_keyboard(c, 1, wanted, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC).sequence);
}

// ---- 6. The desktop ----------------------------------------------------------------

void X11Host::FollowDpi()
{
    if (m_dpiFixed)
        return;
    const DpiChoice choice = ChooseDisplayDpi(std::nullopt, m_desktop->Dpi(), "Xft.dpi");
    if (choice.dpi == m_dpi)
        return;
    if (choice.refusal)
        Notice(*choice.refusal);
    const int dpi = choice.dpi;
    m_dpi = dpi;
    // The pointer grows and shrinks with the rest of the desktop.
    m_cursors.Reload();
    if (m_cursor) {
        const xcb_cursor_t cursor = m_cursors.Of(*m_cursor);
        for (const auto& w : m_windows)
            xcb_change_window_attributes(m_display->Connection(), w->Id(), XCB_CW_CURSOR, &cursor);
    }
    InputDpiChanged(dpi);
}

void X11Host::Notice(std::string_view line)
{
    std::fprintf(stderr, "%s: %.*s\n", m_program.c_str(), static_cast<int>(line.size()), line.data());
}

void X11Host::CompleteStartup()
{
    // The id is cleared once used, so later windows that map send nothing.
    if (m_startupId.empty())
        return;
    // The launcher's busy cursor and its task-bar placeholder end: a
    // "remove" message to the root, twenty bytes to each client message.
    const std::string text = "remove: ID=" + Escaped(m_startupId);
    m_startupId.clear();
    xcb_connection_t* c = m_display->Connection();
    const X11Atoms& a = m_display->Atoms();
    const std::size_t length = text.size() + 1; // the ending zero byte travels too
    // A text of 45 bytes makes a length of 46 and three messages, starting at 0, 20 and 40. The
    // last copies 6 bytes and the rest stay zero. The first has the BEGIN type, and the shared
    // leader window lets the receiver join the pieces.
    for (std::size_t at = 0; at < length; at += 20) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 8;
        message.window = m_leader;
        message.type = at == 0 ? a._NET_STARTUP_INFO_BEGIN : a._NET_STARTUP_INFO;
        std::memcpy(message.data.data8, text.c_str() + at, std::min<std::size_t>(20, length - at));
        xcb_send_event(c, 0, m_display->Root(), XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&message));
    }
}
