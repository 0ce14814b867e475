#pragma once

// The one layer of the program that speaks to Windows itself: the only
// files that include <windows.h>, which cannot share a translation unit
// with the window model's own names for the same things (HWND, RECT,
// SendMessage ... in platform/win/win_types.h). So this header, the layer's
// face, uses neither: a window of Windows is an opaque number, a rectangle
// four ints, texts UTF-8, and the message numbers and codes that both
// platforms share (virtual keys, hit-test codes, stock cursors) plain
// numbers. The host above it (windows_host.h) turns these into the
// model's input.
//
// The layer's windows are frameless top-level windows whose pixels the
// model paints whole, its frame included; where a point is part of the
// frame (the caption, a sizing edge), Windows moves and sizes the window
// itself, so that its snapping and its keyboard shortcuts work.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace win32 {

using Window = std::uintptr_t; // 0 for none

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
    int x = 0, y = 0;
};

enum class Button { Left, Right, Middle };

// What a window is to Windows.
struct WindowStyle {
    bool popup = false;        // a menu, a list or a tip: never activated, over all others
    bool taskBarEntry = false; // a button of its own on the task bar
    bool resizable = false;
    bool minimizable = false;
    bool maximizable = false;
};

// How a window is shown.
enum class Show { Hidden, Shown, Minimized };

// An image as a window's icon, rows top down, 8-bit blue, green, red and
// alpha a pixel (alpha not premultiplied).
struct IconImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bgra;
};

// What the windows tell of the user and the desktop, as it happens. Points
// are in the window's own coordinates, its frame included.
class Events {
public:
    virtual ~Events() = default;
    // A key went down or up; `character` is what it typed on the user's
    // layout, if anything (dead keys type with the key after them).
    // `withAlt`: Alt was held without Ctrl (a system key, to Windows).
    virtual void Key(Window window, unsigned virtualKey, bool down, bool withAlt, char32_t character) = 0;
    // A character typed without a key of its own (an input method's).
    virtual void Character(Window window, char32_t character) = 0;
    virtual void MouseMove(Window window, Point point) = 0;
    virtual void MouseButton(Window window, Point point, Button button, bool down) = 0;
    // `delta` is 120 a notch, positive away from the user.
    virtual void MouseWheel(Window window, Point point, int delta) = 0;
    // The pointer is over none of the program's windows any more.
    virtual void MouseLeft() = 0;
    // The part of the window's frame at the point: the model's hit-test
    // code for it, or 1 (HTCLIENT) where the model takes the press itself.
    virtual long FrameAt(Window window, Point point) = 0;
    // The smallest size that the window may be sized to.
    virtual Point MinimumSize(Window window) = 0;
    // One of the program's windows became the active one.
    virtual void Activated(Window window) = 0;
    // Another program became the active one.
    virtual void Deactivated() = 0;
    // Windows took the mouse from the program (another window's capture,
    // its own move or size of a window): what held it lets it go.
    virtual void MouseTaken() = 0;
    virtual void CloseRequested(Window window) = 0;
    virtual void Minimized(Window window) = 0;
    virtual void Restored(Window window) = 0;
    // Windows put the window there, frame included, on the screen.
    virtual void Placed(Window window, Rect rect) = 0;
    // The density of the display under the window changed (it was moved to
    // another display, or the user changed the display's scale).
    virtual void DpiChanged(Window window, int dpi) = 0;
    // While Windows moves or sizes a window, its own loop runs instead of
    // the program's: now and then, and after each change of the window, the
    // program catches up. Returns the milliseconds until it next wants to,
    // if it does at all (a timer's next tick).
    virtual std::optional<int> CatchUp() = 0;
};

// Registers the windows' class and sets up what the layer keeps for the
// program (a hidden window for the clipboard). `events` hears of every
// window from then on.
void Start(Events& events);
void Stop();

Window CreateTopLevel(const WindowStyle& style, Window owner, Rect rect, std::string_view title);
void Destroy(Window window);
void SetTitle(Window window, std::string_view title);
void SetOwner(Window window, Window owner);
// Puts the window there on the screen, its frame included.
void Place(Window window, Rect rect);
void SetShow(Window window, Show show);
void SetIcons(Window window, const IconImage& large, const IconImage& small);
// A window that a modal box over it disables takes no input: a click on it
// brings the box forward, as Windows does for its own modal boxes.
void SetEnabled(Window window, bool enabled);
// Gives the window the keyboard and makes it the active one.
void Activate(Window window);
// Hands a move or a size of the window by the pointer, whose button is
// down, to Windows: `hitTest` is the part of the frame pressed (HTCAPTION,
// HTLEFT ...).
void BeginMoveSize(Window window, long hitTest);

// The window's pixels: a surface of the window's size, rows top down, 32
// bits a pixel, blue in the low byte and the top byte unused. The layer
// keeps it, to draw the window again whenever Windows asks; Show puts the
// rectangles of it that changed on the screen.
std::uint8_t* Surface(Window window, int width, int height);
void ShowSurface(Window window, std::span<const Rect> changed);

// The pointer's shape over the program's windows: a stock cursor (IDC_ARROW ...).
void SetCursor(unsigned stockCursor);

// The sizes Windows gives icons: large (the task bar, Alt+Tab) and small (a caption).
Point LargeIconSize();
Point SmallIconSize();

// The primary display's work area: the screen less the task bar.
Rect WorkArea();
// The density of the primary display, in dots per inch.
int SystemDpi();

// Dispatches the messages that Windows has queued for the program; false
// when there were none.
bool DispatchPending();

// The most handles that one wait takes (Windows' MAXIMUM_WAIT_OBJECTS, less
// the place of the message queue).
inline constexpr std::size_t kMostWaitHandles = 63;

// Why a wait ended; `handle` is the index of the handle it is about.
struct WaitEnd {
    enum Why { Handle, Message, Timeout, Failed } why = Timeout;
    std::size_t handle = 0;
};

// Waits until one of `handles` (Windows' handles, as numbers: events,
// processes ...) is signalled, a message comes for the program if
// `orMessage` (one that came before the wait and was seen but not taken
// too), or `timeoutMs` has passed (never, if none). A handle that cannot be
// waited on (closed, say) ends the wait as Failed, the first such named;
// Failed with no such handle when the wait itself failed, and when there is
// nothing to wait for and no end.
WaitEnd Wait(std::span<const std::intptr_t> handles, std::optional<int> timeoutMs, bool orMessage);

// The clipboard's text (CF_UNICODETEXT) as UTF-8, if it holds any. `busy`
// tells that another program held the clipboard open, which it may do for
// a moment: the caller may try again.
std::optional<std::string> ClipboardText(bool& busy);
// Whether the clipboard offers text, without opening it.
bool ClipboardHasText();
// False while another program holds the clipboard open.
bool SetClipboardText(std::string_view utf8);

// The folder of the running program, and Windows' own fonts folder (UTF-8).
std::string ProgramFolder();
std::string SystemFontsFolder();

// A line for the user who started the program: on the standard error where
// it has one (a terminal, a file), else, if `orBox`, in a message box
// captioned `caption`.
void TellUser(std::string_view caption, std::string_view line, bool orBox);

} // namespace win32
