#pragma once

// A Wayland compositor inside the test's process, on a thread of its own,
// for the back end to meet as it would a desktop's. It offers what every
// window needs (compositor, shared memory with ARGB8888 and XRGB8888,
// xdg_wm_base, a seat with pointer and keyboard, with a US keymap, an
// output, a data device manager for the clipboard) and each of the
// protocols that the back end uses where a compositor offers them
// (viewporter, fractional scale, activation, decorations, dialogs, cursor
// shapes). It writes down every request and answers only where the program
// waits on it: a toplevel's first commit is configured at no size and in
// no state, and a committed buffer is copied and released at once. The few
// events a test plays are sent when the test says.
//
// The program connects through WAYLAND_SOCKET to the descriptor that
// TakeClientSocket hands over: no socket in a runtime directory.

#include "tests/platform/wayland/request_log.h"
#include "tests/platform/wayland/request_recorder.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct wl_display;

struct CompositorOptions {
    // Told to each surface as its preferred scale (in 120ths) as soon as it
    // asks for its fractional scale, as a compositor that knows the output
    // does.
    std::optional<std::uint32_t> preferredScale;
    // The version of xdg_wm_base offered. From version 5 each toplevel is
    // told these capabilities (XDG_TOPLEVEL_WM_CAPABILITIES_...) when it is
    // made.
    std::uint32_t wmBaseVersion = 2;
    std::vector<std::uint32_t> wmCapabilities;
    // Each decoration asked for is answered: drawn by the compositor (as a
    // tiling compositor does), or left to the client as it asked.
    bool decoratesWindows = false;
    // A toplevel that asks to be minimized is hidden at once, and loses the
    // keyboard with a configure before the compositor reads on; and with
    // `restoresAtOnce` it is given back at once too, as a user who clicks
    // it in the task bar straight away would, in the same batch of events.
    bool minimizes = false;
    bool restoresAtOnce = false;
    // GNOME's window hints (gtk_shell1) in place of xdg-dialog.
    bool gtkShellForDialogs = false;
    // Pointer shapes named to the compositor (cursor-shape-v1); without
    // them the program draws the pointer on a surface of its own.
    bool cursorShapes = true;
};

class TestCompositor {
public:
    explicit TestCompositor(CompositorOptions options = {});
    ~TestCompositor();
    TestCompositor(const TestCompositor&) = delete;
    TestCompositor& operator=(const TestCompositor&) = delete;

    // The program's end of the connection; whoever connects with it owns it.
    int TakeClientSocket() { return std::exchange(m_clientSocket, -1); }
    // Readable whenever a request came in since the last Drain.
    int RequestsFd() const { return m_requestsFd; }
    void Drain();
    RequestLog Log() const { return m_recorder.Log(); }

    // The seat's pointer comes over `surface` at a point in its logical
    // pixels, moves, presses or lets go of its left button, and leaves:
    // each in a frame of its own. Enter and button return their serial.
    std::uint32_t PointerEnter(const ObjectRef& surface, double x, double y);
    void PointerMotion(double x, double y);
    std::uint32_t PointerButton(bool pressed);
    void PointerLeave(const ObjectRef& surface);
    // The seat's keyboard: its keymap (an XKB text), coming to `surface`
    // with no key held, the modifier state as masks of that keymap, a key
    // by its evdev code, and leaving.
    void KeyboardKeymap(const std::string& text);
    void KeyboardEnter(const ObjectRef& surface);
    void KeyboardModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked, std::uint32_t group);
    void KeyboardKey(std::uint32_t evdevKey, bool pressed);
    void KeyboardLeave(const ObjectRef& surface);
    // A configure of `toplevel` at no size, activated or not.
    void Configure(const ObjectRef& toplevel, bool activated);
    // The surface's preferred scale, in 120ths.
    void PreferredScale(const ObjectRef& surface, std::uint32_t scale);
    // The compositor's answer to an activation token's commit.
    void GrantToken(const ObjectRef& token, const std::string& name);
    // Another program's clipboard, offered in these types: when the program
    // asks for it, `source` gets the type and the pipe to write the text
    // into, which it then owns. It runs on the compositor's thread, and
    // must not wait there.
    using Source = std::function<void(const std::string& type, int fd)>;
    void OfferSelection(const std::vector<std::string>& types, Source source);

private:
    // Runs `work` on the compositor's thread, and returns when it is done.
    void OnThread(std::function<void()> work);
    static int RunWork(int fd, std::uint32_t mask, void* self);
    void Answer(Request& request);
    void CommitBuffer(Request& commit, const ObjectRef& surface);
    void SendConfigure(wl_resource* xdgSurface, wl_resource* toplevel, bool activated);
    void Loop();

    CompositorOptions m_options;
    int m_requestsFd = -1;
    int m_wakeFd = -1;
    wl_event_source* m_wakeSource = nullptr;
    int m_clientSocket = -1;
    RequestRecorder m_recorder;
    wl_display* m_display = nullptr;

    // Kept on the compositor's thread, by the objects' identities.
    std::map<std::uint64_t, ObjectRef> m_attached;        // surface: buffer attached since its last commit
    std::map<std::uint64_t, ObjectRef> m_xdgSurfaceOf;    // surface: its latest xdg_surface
    std::map<std::uint64_t, ObjectRef> m_toplevelOf;      // xdg_surface: its toplevel
    std::map<std::uint64_t, bool> m_configured;           // xdg_surface: its first configure sent
    std::map<std::uint64_t, ObjectRef> m_fractionalScaleOf; // surface: its fractional scale object
    std::uint32_t m_time = 0; // of pointer events, in milliseconds
    Source m_source;          // of the selection offered last
    bool m_stopping = false;

    std::mutex m_workMutex;
    std::condition_variable m_workDone;
    std::deque<std::function<void()>> m_work;
    std::uint64_t m_workPosted = 0, m_workFinished = 0;
    std::thread m_thread;
};
