// A top-level window of the model on X11: its properties and hints as its
// description says (type, owner, title, icons, sizes, state), its place in
// the work area, and its pixels on the screen.
//
//   1. Making, and the properties that never change
//   2. Hints, the title, icons and sizes
//   3. Placement, and what a new description changes
//   4. Pixels

#include "platform/x11/x11_window.h"

#include "platform/paint/framebuffer.h"
#include "platform/paint/icon.h"
#include "platform/x11/x11_properties.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// ICCCM's window states and WM_SIZE_HINTS flags.
constexpr std::uint32_t kNormalState = 1;
constexpr std::uint32_t kIconicState = 3;
constexpr std::uint32_t kUSPosition = 1, kPPosition = 4, kPMinSize = 16, kPMaxSize = 32;
// WM_HINTS flags.
constexpr std::uint32_t kInputHint = 1, kStateHint = 2, kWindowGroupHint = 64;
// The Motif hints that window managers read for decorations and functions.
constexpr std::uint32_t kMwmHintsFunctions = 1, kMwmHintsDecorations = 2, kMwmHintsInputMode = 4;
constexpr std::uint32_t kMwmFuncResize = 2, kMwmFuncMove = 4, kMwmFuncMinimize = 8, kMwmFuncMaximize = 16,
                        kMwmFuncClose = 32;
constexpr std::uint32_t kMwmInputPrimaryApplicationModal = 1;

// The icon sizes a task bar or a window switcher picks from.
constexpr int kIconSizes[] = {16, 32, 48, 64};

// Decides override-redirect, with which a window bypasses the window manager. It goes by kind and
// is read once, at creation; X11Window::IsPopup goes by takesActivation instead, so the two can
// differ.
bool IsPopupKind(WindowKind kind)
{
    return kind == WindowKind::PopupMenu || kind == WindowKind::DropDownList || kind == WindowKind::ToolTip;
}

std::string HostName()
{
    // The zeroed array and the length one short of it keep the name terminated even if gethostname
    // truncates it. On failure the name is empty.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

// WM_NAME is Latin-1; a character beyond it shows as a question mark there,
// and whole in _NET_WM_NAME.
std::string Latin1(const std::string& utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        char32_t c = lead;
        std::size_t n = 1;
        if (lead >= 0xF0)
            n = 4;
        else if (lead >= 0xE0)
            n = 3;
        else if (lead >= 0xC0)
            n = 2;
        if (n > 1) {
            // The mask strips the length bits from the lead byte. For C3 A9, n is 2, C3 & 1F is 3,
            // and 3 << 6 | 29 gives E9, which Latin-1 holds. E2 82 AC gives 20AC, which becomes a
            // question mark. The bound on i + k stops a sequence cut off at the end from reading
            // past the string.
            c = lead & (0x7F >> n);
            for (std::size_t k = 1; k < n && i + k < utf8.size(); ++k)
                c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        out += c <= 0xFF ? static_cast<char>(c) : '?';
        i += n;
    }
    return out;
}

} // namespace

// ---- 1. Making, and the properties that never change --------------------------------

X11Window::X11Window(const X11Display& display, const WindowDescription& description, xcb_window_t owner,
                     const std::string& applicationId, const std::string& instanceName, xcb_window_t leader)
    : m_display(display), m_description(description), m_window(xcb_generate_id(display.Connection())),
      m_placed(description.rect)
{
    xcb_connection_t* c = display.Connection();
    const RECT& r = description.rect;
    // No background: the window shows only what is presented, never a
    // flash of the server's fill before the first frame.
    const std::uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                 XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                 XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                 XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                                 XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_FOCUS_CHANGE |
                                 XCB_EVENT_MASK_PROPERTY_CHANGE;
    // The values must stand in the order of the mask's bits, lowest first, not in an order of our
    // choosing. The border pixel and the colormap are given because a window whose depth or visual
    // differs from its parent's cannot inherit them: the server would answer with a match error.
    const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, IsPopupKind(description.kind) ? 1u : 0u, events,
                                    display.Colormap()};
    // X refuses a window of zero width or height, so an empty rectangle becomes one pixel.
    // Position and size travel as 16-bit numbers in this request.
    xcb_create_window(c, display.Format().Depth(), m_window, display.Root(), static_cast<std::int16_t>(r.left),
                      static_cast<std::int16_t>(r.top), static_cast<std::uint16_t>(std::max(r.Width(), 1)),
                      static_cast<std::uint16_t>(std::max(r.Height(), 1)), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      display.Visual(),
                      XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK |
                          XCB_CW_COLORMAP,
                      values);
    m_presenter = std::make_unique<X11Presenter>(c, m_window, display.Format(), display.HasShm());
    // The window is not mapped here. All properties are written first, so that the window manager
    // finds them when Update maps the window.
    SetFixedProperties(applicationId, instanceName, leader);
    SetHints(owner);
    SetTitle();
    SetIcons();
    SetSizeHints();
}

X11Window::~X11Window()
{
    // Members are destroyed after this body, so without the reset the presenter would outlive the
    // window it was given.
    m_presenter.reset();
    xcb_destroy_window(m_display.Connection(), m_window);
}

void X11Window::SetFixedProperties(const std::string& applicationId, const std::string& instanceName,
                                   xcb_window_t leader)
{
    xcb_connection_t* c = m_display.Connection();
    const X11Atoms& a = m_display.Atoms();
    // WM_CLASS is the instance name and the class, each ended by a zero
    // byte; the class is the application id that the desktop entry names.
    const std::string windowClass = instanceName + '\0' + applicationId + '\0';
    SetBytes(c, m_window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, windowClass);
    // The process id below means something only together with the host it runs on, since an X
    // client may be on another machine than the server.
    SetBytes(c, m_window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, HostName());
    SetCardinals(c, m_window, a._NET_WM_PID, XCB_ATOM_CARDINAL, {static_cast<std::uint32_t>(getpid())});
    SetCardinals(c, m_window, a.WM_PROTOCOLS, XCB_ATOM_ATOM, {a.WM_DELETE_WINDOW, a._NET_WM_PING});
    // An input hint of 0 tells the window manager not to give this window the keyboard focus. The
    // nine words follow the layout of WM_HINTS: flags, input, initial state, five icon fields left
    // unset, and the group leader.
    const bool input = m_description.takesActivation;
    SetCardinals(c, m_window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS,
                 {kInputHint | kStateHint | kWindowGroupHint, input ? 1u : 0u, kNormalState, 0, 0, 0, 0, 0, leader});
}

// ---- 2. Hints, the title, icons and sizes -------------------------------------------

void X11Window::SetHints(xcb_window_t owner)
{
    xcb_connection_t* c = m_display.Connection();
    const X11Atoms& a = m_display.Atoms();
    const WindowDescription& d = m_description;
    xcb_atom_t type = a._NET_WM_WINDOW_TYPE_NORMAL;
    switch (d.kind) {
    case WindowKind::Main: break;
    case WindowKind::Dialog:
    case WindowKind::MessageBox: type = a._NET_WM_WINDOW_TYPE_DIALOG; break;
    case WindowKind::PopupMenu: type = a._NET_WM_WINDOW_TYPE_POPUP_MENU; break;
    case WindowKind::DropDownList: type = a._NET_WM_WINDOW_TYPE_COMBO; break;
    case WindowKind::ToolTip: type = a._NET_WM_WINDOW_TYPE_TOOLTIP; break;
    }
    SetCardinals(c, m_window, a._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, {type});
    // An owner that has gone must have its property deleted, or a later call would leave the
    // window tied to the old one.
    if (owner != XCB_WINDOW_NONE)
        SetCardinals(c, m_window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, {owner});
    else
        xcb_delete_property(c, m_window, XCB_ATOM_WM_TRANSIENT_FOR);
    // The model draws the frame: no decoration, and only the functions the
    // window has, so that the window manager offers nothing more.
    std::uint32_t functions = kMwmFuncMove | kMwmFuncClose;
    if (d.resizable)
        functions |= kMwmFuncResize;
    if (d.minimizable)
        functions |= kMwmFuncMinimize;
    if (d.maximizable)
        functions |= kMwmFuncMaximize;
    // The words are flags, functions, decorations, input mode and status. The decorations flag
    // with a value of 0 is what asks for no frame. A fixed dialog that can only move and close has
    // functions 4 | 32 = 36; a window with every function has 62.
    SetCardinals(c, m_window, a._MOTIF_WM_HINTS, a._MOTIF_WM_HINTS,
                 {kMwmHintsFunctions | kMwmHintsDecorations | kMwmHintsInputMode, functions, 0,
                  d.modal ? kMwmInputPrimaryApplicationModal : 0, 0});
    // Before the window is mapped the state is the program's to set; after,
    // it is the window manager's, asked by message.
    std::vector<std::uint32_t> state;
    if (d.modal)
        state.push_back(a._NET_WM_STATE_MODAL);
    if (!d.taskBarEntry) {
        state.push_back(a._NET_WM_STATE_SKIP_TASKBAR);
        state.push_back(a._NET_WM_STATE_SKIP_PAGER);
    }
    if (!m_mapped)
        SetCardinals(c, m_window, a._NET_WM_STATE, XCB_ATOM_ATOM, state);
}

void X11Window::SetTitle()
{
    xcb_connection_t* c = m_display.Connection();
    // The same title is written twice: in UTF-8 for window managers that know _NET_WM_NAME, and in
    // Latin-1 for those that read only WM_NAME.
    SetBytes(c, m_window, m_display.Atoms()._NET_WM_NAME, m_display.Atoms().UTF8_STRING, m_description.title);
    SetBytes(c, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, Latin1(m_description.title));
}

void X11Window::SetIcons()
{
    // The first icon is the source for every size without an exact match, so nothing is written
    // when it is absent.
    if (m_description.icons.empty() || !m_description.icons.front())
        return;
    // Each size from an image of that size where the window has one, else
    // the largest resampled, as the desktop's own icons are made.
    std::vector<std::uint32_t> data;
    for (const int size : kIconSizes) {
        const Icon* exact = nullptr;
        for (const Icon* icon : m_description.icons)
            if (icon && icon->Width() == size && icon->Height() == size)
                exact = icon;
        const Icon image = exact ? *exact : m_description.icons.front()->ResampledTo({size, size});
        const Framebuffer& pixels = image.Pixels();
        // Each image is its width, its height, then its rows of ARGB words, one image after
        // another in a single property. A 16 by 16 icon takes 2 + 256 = 258 words, and opaque red
        // is 0xFFFF0000.
        data.push_back(static_cast<std::uint32_t>(pixels.Width()));
        data.push_back(static_cast<std::uint32_t>(pixels.Height()));
        for (const Color p : pixels.Pixels())
            data.push_back(std::uint32_t{p.a} << 24 | std::uint32_t{p.r} << 16 | std::uint32_t{p.g} << 8 | p.b);
    }
    SetCardinals(m_display.Connection(), m_window, m_display.Atoms()._NET_WM_ICON, XCB_ATOM_CARDINAL, data);
}

void X11Window::SetSizeHints()
{
    // The program places its windows itself (centred in the work area, or
    // over the owner), and a window without a sizing frame keeps its size.
    const RECT& r = m_description.rect;
    std::array<std::uint32_t, 18> hints{};
    // Both position flags are set so that the window manager keeps the given place rather than
    // choosing one.
    hints[0] = kUSPosition | kPPosition;
    hints[1] = static_cast<std::uint32_t>(r.left);
    hints[2] = static_cast<std::uint32_t>(r.top);
    hints[3] = static_cast<std::uint32_t>(r.Width());
    hints[4] = static_cast<std::uint32_t>(r.Height());
    if (!m_description.resizable) {
        hints[0] |= kPMinSize | kPMaxSize;
        // Equal minimum and maximum sizes are how a window manager is told that a size is fixed.
        // Words 5 and 6 are the minimum width and height, 7 and 8 the maximum.
        hints[5] = hints[7] = static_cast<std::uint32_t>(r.Width());
        hints[6] = hints[8] = static_cast<std::uint32_t>(r.Height());
    }
    xcb_change_property(m_display.Connection(), XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, hints.size(), hints.data());
}

// ---- 3. Placement, and what a new description changes -------------------------------

void X11Window::Place()
{
    const RECT& r = m_description.rect;
    // Placed() records where the server put the window, so a description that merely repeats that
    // place sends no request back.
    if (r == m_placed)
        return;
    m_placed = r;
    // Negative coordinates keep their bits in the cast and the server reads them as signed: -10
    // goes out as 0xFFFFFFF6.
    const std::uint32_t values[] = {static_cast<std::uint32_t>(r.left), static_cast<std::uint32_t>(r.top),
                                    static_cast<std::uint32_t>(std::max(r.Width(), 1)),
                                    static_cast<std::uint32_t>(std::max(r.Height(), 1))};
    xcb_configure_window(m_display.Connection(), m_window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
}

void X11Window::Update(const WindowDescription& description, xcb_window_t owner)
{
    xcb_connection_t* c = m_display.Connection();
    const X11Atoms& a = m_display.Atoms();
    // A copy, not a reference, because the next line overwrites the description it is compared
    // with.
    const WindowDescription before = m_description;
    m_description = description;
    if (description.title != before.title)
        SetTitle();
    if (description.icons != before.icons)
        SetIcons();
    if (description.modal != before.modal || description.owner != before.owner ||
        description.resizable != before.resizable || description.minimizable != before.minimizable)
        SetHints(owner);
    // The size hints go out before the new size; otherwise a window of fixed size could be held to
    // its old limits. A move alone leaves them as they are.
    if (description.rect != before.rect) {
        if (description.rect.Width() != before.rect.Width() || description.rect.Height() != before.rect.Height())
            SetSizeHints();
        Place();
    }
    // This comes after SetHints, which writes _NET_WM_STATE only while m_mapped is still false: a
    // window changed and shown in one update gets its new state before it is mapped.
    if (description.visible && !m_mapped) {
        m_mapped = true;
        if (IsPopup()) {
            const std::uint32_t above = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(c, m_window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        }
        xcb_map_window(c, m_window);
    } else if (!description.visible && m_mapped) {
        m_mapped = false;
        // Holds back Present until the server exposes the window again after the next map.
        m_exposed = false;
        xcb_unmap_window(c, m_window);
        // A window the window manager iconified is withdrawn by a message
        // as well: it is not viewable, so unmapping alone tells no one.
        if (m_iconic) {
            xcb_unmap_notify_event_t withdraw{};
            withdraw.response_type = XCB_UNMAP_NOTIFY;
            withdraw.event = m_display.Root();
            withdraw.window = m_window;
            xcb_send_event(c, 0, m_display.Root(),
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&withdraw));
        }
    }
    // Both the change and the reported state are checked. When the window manager iconified the
    // window itself and the description then follows, m_iconic is already true and no request is
    // sent.
    if (m_mapped && description.minimized != before.minimized) {
        if (description.minimized && !m_iconic) {
            // ICCCM: a client asks to be iconified with WM_CHANGE_STATE.
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = m_window;
            message.type = a.WM_CHANGE_STATE;
            message.data.data32[0] = kIconicState;
            xcb_send_event(c, 0, m_display.Root(),
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&message));
        } else if (!description.minimized && m_iconic) {
            // And is restored by mapping it again.
            xcb_map_window(c, m_window);
        }
    }
}

// ---- 4. Pixels ----------------------------------------------------------------------

void X11Window::Present(const Framebuffer& pixels, std::span<const RECT> changed)
{
    // A minimized window is the window manager's to take off the screen:
    // the model's picture of it minimized is for no one, and restored the
    // model draws it whole.
    if (m_mapped && m_exposed && !m_description.minimized)
        m_presenter->Present(pixels, changed);
}

void X11Window::Exposed()
{
    // The presenter is told only of the first exposure after a map; later ones, as when another
    // window moves away, change nothing here.
    if (!m_exposed)
        m_presenter->WindowShown();
    m_exposed = true;
}

bool X11Window::HandleShmCompletion(const xcb_generic_event_t* event)
{
    // Extension events are numbered by the server at run time, so the display supplies the code to
    // compare with.
    return m_presenter->HandleShmCompletion(event, m_display.ShmCompletionEvent());
}
