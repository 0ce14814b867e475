// The SDL host: start-up, the wait for input, SDL's events turned into the
// model's input, and the windows kept in step with the model.

#include "platform/sdl/sdl_host.h"

#include "platform/sdl/focus_key_filter.h"
#include "platform/sdl/x11_errors.h"
#include "platform/win/display_dpi.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace {

bool IsSet(const char* variable)
{
    const char* value = SDL_getenv(variable);
    return value && *value;
}

// The SDL video drivers to try: those of the displays that the session
// names. Left to itself SDL would fall back to a driver that draws nowhere,
// and a Wayland attempt without a Wayland session writes to stderr. A
// driver that the user names in SDL_VIDEODRIVER comes first all the same.
std::string DisplayDrivers()
{
    if (IsSet("SDL_VIDEODRIVER"))
        return SDL_getenv("SDL_VIDEODRIVER");
    if (IsSet("WAYLAND_DISPLAY") && !IsSet("DISPLAY"))
        return "wayland";
    if (IsSet("WAYLAND_DISPLAY"))
        return "x11,wayland";
    return "x11";
}

// The DPI to lay windows out for: QUANTARO_DPI if it makes sense on this
// screen (the user hears why when it does not), else what the first display
// reports, else 96.
int DisplayDpi(const std::string& program)
{
    std::optional<int> reported;
    float diagonal = 0, horizontal = 0, vertical = 0;
    if (SDL_GetDisplayDPI(0, &diagonal, &horizontal, &vertical) == 0)
        reported = static_cast<int>(std::lround(horizontal));
    SDL_Rect screen{0, 0, 0, 0};
    SDL_GetDisplayBounds(0, &screen);
    const char* setting = SDL_getenv("QUANTARO_DPI");
    const DpiChoice choice = ChooseDisplayDpi(setting ? std::optional<std::string_view>(setting) : std::nullopt,
                                              reported, screen.w, screen.h);
    if (choice.refusal)
        std::fprintf(stderr, "%s: %s\n", program.c_str(), choice.refusal->c_str());
    return choice.dpi;
}

} // namespace

SdlHost::SdlHost(const std::string& program) : m_program(program) { SetCurrentHost(this); }

SdlHost::~SdlHost()
{
    m_windows.clear();
    for (SDL_Cursor* cursor : m_cursors)
        if (cursor)
            SDL_FreeCursor(cursor);
    SetCurrentHost(nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

std::unique_ptr<SdlHost> SdlHost::Open(const std::string& program, std::string& error)
{
    // The plain framebuffer path: the accelerated one loads the GL driver,
    // which costs a sizeable part of a second and many megabytes before the
    // first frame, for windows that change a few pixels at a time.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The window manager's close request is the program's to handle, and
    // signals end the program as they do any other.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A desktop program lets the screen saver run and leaves the compositor on.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // A click on an inactive window acts on what it hits, as it does on the
    // platform whose windows we show.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, DisplayDrivers().c_str());
    // Before SDL starts: SDL keeps the handler it finds and puts it back
    // when it closes its connections, which is when the error shows.
    IgnoreWakeUpsToDestroyedWindows();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    ExitOneLineWhenTheDisplayIsLost(program.c_str());
    // Before any window is made: every size and font follows it.
    InputDpiChanged(DisplayDpi(program));
    SDL_StartTextInput();
    return std::unique_ptr<SdlHost>(new SdlHost(program));
}

// ------------------------------------------------------------ Host

std::vector<int> SdlHost::WaitForInput(std::optional<Millis> deadline, std::span<const int> watched)
{
    const int timeout = deadline ? static_cast<int>(std::clamp<Millis>(*deadline - m_clock.Now(), 0, INT_MAX)) : -1;
    SDL_Event event;
    bool got = false;
    std::vector<int> ready;
    if (const std::optional<X11Connection>& x11 = Connection(); x11 && !SdlHoldsEvents()) {
        // Waited on directly, SDL looks for events only when the server
        // sent some: a timer's turn costs the program one wake-up.
        if (!x11->WaitForInput(timeout, watched, ready))
            return ready;
        got = SDL_PollEvent(&event) != 0;
    } else if (timeout < 0) {
        got = SDL_WaitEvent(&event) != 0;
    } else {
        got = timeout > 0 ? SDL_WaitEventTimeout(&event, timeout) != 0 : SDL_PollEvent(&event) != 0;
    }
    // Everything that has come, as one batch: a key and its text, or a
    // focus change and the key events SDL makes of it, arrive together.
    std::vector<SDL_Event> batch;
    if (got) {
        do
            batch.push_back(event);
        while (SDL_PollEvent(&event));
    }
    DropFocusKeyResets(batch);
    for (const SDL_Event& e : batch)
        Handle(e);
    m_keyboard.Flush(m_keys);
    DeliverKeys();
    // The keyboard went to a window of another program: none of ours is
    // active any more. A move between two of our windows loses and gains
    // in one batch and leaves the keyboard with one of them.
    if (std::exchange(m_focusLost, false) && !SDL_GetKeyboardFocus() && m_active) {
        m_active = nullptr;
        InputDeactivate();
    }
    return ready;
}

RECT SdlHost::WorkArea()
{
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0 && SDL_GetDisplayBounds(0, &r) != 0)
        return {0, 0, 1024, 768};
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

std::time_t SdlHost::WallTime() { return std::time(nullptr); }

std::optional<std::string> SdlHost::GetClipboardText(ClipboardKind kind)
{
    // SDL 2.26 knows no primary selection.
    if (kind == ClipboardKind::Primary)
        return std::nullopt;
    // One request to the clipboard's owner: SDL_HasClipboardText would ask
    // for the whole text too. SDL gives an empty text when there is none.
    char* text = SDL_GetClipboardText();
    if (!text)
        return std::nullopt;
    std::string copy(text);
    SDL_free(text);
    if (copy.empty())
        return std::nullopt;
    return copy;
}

void SdlHost::SetClipboardText(std::string_view utf8, ClipboardKind kind)
{
    if (kind == ClipboardKind::Clipboard)
        SDL_SetClipboardText(std::string(utf8).c_str());
}

void SdlHost::SetCursorShape(CursorShape shape)
{
    static constexpr SDL_SystemCursor kSystem[] = {
        SDL_SYSTEM_CURSOR_ARROW,  SDL_SYSTEM_CURSOR_IBEAM,    SDL_SYSTEM_CURSOR_SIZEWE,
        SDL_SYSTEM_CURSOR_SIZENS, SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENESW,
    };
    const auto index = static_cast<std::size_t>(shape);
    if (index >= std::size(kSystem))
        return;
    if (!m_cursors[index])
        m_cursors[index] = SDL_CreateSystemCursor(kSystem[index]);
    if (m_cursors[index])
        SDL_SetCursor(m_cursors[index]);
}

// ------------------------------------------------------------ What the model pushes

void SdlHost::WindowChanged(const WindowDescription& description)
{
    SdlWindow* w = Find(description.window);
    if (!w) {
        m_windows.push_back(std::make_unique<SdlWindow>(description));
        w = m_windows.back().get();
    }
    const SdlWindow* owner = Find(description.owner);
    w->Update(description, owner ? owner->Native() : nullptr);
}

void SdlHost::WindowDestroyed(HWND hwnd)
{
    std::erase_if(m_windows, [hwnd](const auto& w) { return w->Handle() == hwnd; });
    if (m_active == hwnd)
        m_active = nullptr;
}

void SdlHost::Present(HWND hwnd, const Framebuffer& pixels, std::span<const RECT> changed)
{
    if (SdlWindow* w = Find(hwnd))
        w->Present(pixels, changed);
}

void SdlHost::ActivateWindow(HWND hwnd)
{
    // The keyboard goes where the model's activation went: to a box that
    // opened, back to its owner when it closed. The display would otherwise
    // leave it on a hidden window, or on nothing without a window manager.
    const SdlWindow* w = Find(hwnd);
    if (!w || !w->Native() || !w->Description().takesActivation || !w->Description().visible)
        return;
    m_active = hwnd;
    if (SDL_GetKeyboardFocus() != w->Native()) {
        SDL_RaiseWindow(w->Native());
        SDL_SetWindowInputFocus(w->Native());
    }
}

// ------------------------------------------------------------ Windows

SdlWindow* SdlHost::Find(HWND hwnd)
{
    for (const auto& w : m_windows)
        if (hwnd && w->Handle() == hwnd)
            return w.get();
    return nullptr;
}

SdlWindow* SdlHost::FindSdl(Uint32 sdlWindowId)
{
    for (const auto& w : m_windows)
        if (w->Is(sdlWindowId))
            return w.get();
    return nullptr;
}

const std::optional<X11Connection>& SdlHost::Connection()
{
    if (!m_connectionKnown)
        for (const auto& w : m_windows)
            if (w->Native()) {
                m_connection = X11Connection::Of(w->Native());
                m_connectionKnown = true;
                break;
            }
    return m_connection;
}

bool SdlHost::SdlHoldsEvents()
{
    // Events SDL queued itself (showing a window queues one) without a
    // word from the server; peeking does not make SDL read.
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

// ------------------------------------------------------------ Events

void SdlHost::DeliverKeys()
{
    for (const KeyInput& key : m_keys) {
        switch (key.kind) {
        case KeyInput::Kind::Down: InputKeyDown(key.virtualKey, key.character); break;
        case KeyInput::Kind::Up: InputKeyUp(key.virtualKey); break;
        case KeyInput::Kind::Character: InputCharacter(key.character); break;
        }
    }
    m_keys.clear();
}

void SdlHost::Handle(const SDL_Event& event)
{
    // Every event passes the keyboard translator, which lets a held key go
    // before anything that came after it.
    m_keyboard.Feed(event, m_keys);
    DeliverKeys();
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (const SdlWindow* w = FindSdl(event.motion.windowID))
            InputMouseMove(w->Handle(), {event.motion.x, event.motion.y});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SdlWindow* w = FindSdl(event.button.windowID);
        if (!w || (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT))
            break;
        InputMouseButton(w->Handle(), {event.button.x, event.button.y},
                         event.button.button == SDL_BUTTON_LEFT ? MouseButton::Left : MouseButton::Right,
                         event.type == SDL_MOUSEBUTTONDOWN);
        break;
    }
    case SDL_MOUSEWHEEL:
        if (const SdlWindow* w = FindSdl(event.wheel.windowID)) {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            InputMouseWheel(w->Handle(), {x, y}, event.wheel.y * WHEEL_DELTA);
        }
        break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event); break;
    default: break;
    }
}

void SdlHost::HandleWindowEvent(const SDL_Event& event)
{
    SdlWindow* w = FindSdl(event.window.windowID);
    if (!w)
        return;
    const HWND hwnd = w->Handle();
    const RECT r = w->Description().rect;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE: InputCloseRequest(hwnd); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (w->Description().takesActivation) {
            m_active = hwnd;
            InputActivate(hwnd);
        } else if (const SdlWindow* active = Find(m_active);
                   active && active->Native() && SDL_GetKeyboardFocus() == w->Native()) {
            // A popup took the keyboard (a display without a window manager
            // focuses every window it maps): it goes back to the active window.
            SDL_SetWindowInputFocus(active->Native());
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Only the loss of the active window counts: a box that closed, or
        // the owner of a box that opened, lose the keyboard to another
        // window of ours.
        if (hwnd == m_active)
            m_focusLost = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (!w->Description().minimized)
            InputMinimize(hwnd);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        if (w->Description().minimized)
            InputRestore(hwnd);
        break;
    case SDL_WINDOWEVENT_MOVED:
        // The user or the window manager moved the window; the model follows.
        if (event.window.data1 != r.left || event.window.data2 != r.top) {
            const RECT placed{event.window.data1, event.window.data2, event.window.data1 + r.Width(),
                              event.window.data2 + r.Height()};
            w->Placed(placed);
            InputWindowPlaced(hwnd, placed);
        }
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (event.window.data1 != r.Width() || event.window.data2 != r.Height()) {
            const RECT placed{r.left, r.top, r.left + event.window.data1, r.top + event.window.data2};
            w->Placed(placed);
            InputWindowPlaced(hwnd, placed);
        }
        break;
    case SDL_WINDOWEVENT_EXPOSED: w->Exposed(); break;
    default: break;
    }
}
