// The layer's windows: their class and procedure, which turns what Windows
// tells of each window into the layer's events, and what the host asks of
// them (place, show, icons, pixels).
//
//   1. The class and the windows' data
//   2. The window procedure
//   3. What the host asks of a window

#include "platform/windows/win32.h"

#include "platform/windows/win32_internal.h"

#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <utility>

namespace win32 {

namespace {

// ---- 1. The class and the windows' data ------------------------------------------

constexpr wchar_t kClassName[] = L"QuantaroWindow";
// The icon group of the program file.
constexpr WORD kProgramIcon = 128;
// The timer that lets the program catch up while Windows moves or sizes a
// window in its own loop.
constexpr UINT_PTR kCatchUpTimer = 1;
// How often it catches up when it waits for nothing sooner.
constexpr UINT kCatchUpAtMost = 250;

Events* g_events = nullptr;
HCURSOR g_cursor = nullptr;
// Set while the layer itself lets the mouse go, which is no taking of it.
bool g_releasingCapture = false;
// A high surrogate that waits for the rest of its character.
wchar_t g_highSurrogate = 0;

struct WindowData {
    WindowStyle style;
    HDC memory = nullptr;
    HBITMAP surface = nullptr;
    HGDIOBJ previous = nullptr;
    std::uint8_t* bits = nullptr;
    int width = 0, height = 0;
    HICON large = nullptr, small = nullptr;
    bool minimized = false;
    bool trackingLeave = false;
    bool trackingFrameLeave = false;
    bool movingOrSizing = false;
};

WindowData* DataOf(HWND hwnd) { return reinterpret_cast<WindowData*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }
Window Id(HWND hwnd) { return reinterpret_cast<Window>(hwnd); }
HWND Handle(Window window) { return reinterpret_cast<HWND>(window); }

void FreeSurface(WindowData& data)
{
    if (data.memory) {
        SelectObject(data.memory, data.previous);
        DeleteDC(data.memory);
    }
    if (data.surface)
        DeleteObject(data.surface);
    data.memory = nullptr;
    data.surface = nullptr;
    data.bits = nullptr;
    data.width = data.height = 0;
}

void FreeIcons(WindowData& data)
{
    if (data.large)
        DestroyIcon(data.large);
    if (data.small)
        DestroyIcon(data.small);
    data.large = data.small = nullptr;
}

Point WindowPointOfScreen(HWND hwnd, POINT screen)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    return {screen.x - r.left, screen.y - r.top};
}

Point PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

Point ScreenPointOf(HWND hwnd, LPARAM lParam)
{
    return WindowPointOfScreen(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

bool IsOurs(HWND hwnd)
{
    wchar_t name[64] = {};
    return hwnd && GetClassNameW(hwnd, name, 64) && wcscmp(name, kClassName) == 0 && DataOf(hwnd);
}

// ---- 2. The window procedure ---------------------------------------------------------

// The character that the key just translated typed, taken from the queue
// with it; dead keys type nothing themselves.
char32_t TakeCharacter(HWND hwnd)
{
    MSG next;
    char32_t character = 0;
    while (PeekMessageW(&next, hwnd, WM_CHAR, WM_SYSDEADCHAR, PM_NOREMOVE)) {
        if (next.message != WM_CHAR && next.message != WM_SYSCHAR && next.message != WM_DEADCHAR &&
            next.message != WM_SYSDEADCHAR)
            break;
        PeekMessageW(&next, hwnd, next.message, next.message, PM_REMOVE);
        if (next.message == WM_DEADCHAR || next.message == WM_SYSDEADCHAR)
            break;
        const auto unit = static_cast<wchar_t>(next.wParam);
        if (IS_HIGH_SURROGATE(unit)) {
            g_highSurrogate = unit;
            continue;
        }
        character = CodePointOf(std::exchange(g_highSurrogate, 0), unit);
        break;
    }
    return character;
}

void Button(HWND hwnd, LPARAM lParam, win32::Button button, bool down, WPARAM heldButtons)
{
    if (down) {
        SetCapture(hwnd);
    } else if (!(heldButtons & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && GetCapture() == hwnd) {
        g_releasingCapture = true;
        ReleaseCapture();
        g_releasingCapture = false;
    }
    g_events->MouseButton(Id(hwnd), PointOf(lParam), button, down);
}

// Windows tells when the pointer leaves the client (the whole window but
// its caption and edges) and when it leaves those, each once asked.
void Moved(HWND hwnd, WindowData& data, Point point, bool onFrame)
{
    bool& tracking = onFrame ? data.trackingFrameLeave : data.trackingLeave;
    if (!tracking) {
        TRACKMOUSEEVENT track{sizeof track, static_cast<DWORD>(TME_LEAVE | (onFrame ? TME_NONCLIENT : 0)), hwnd, 0};
        tracking = TrackMouseEvent(&track) != FALSE;
    }
    g_events->MouseMove(Id(hwnd), point);
}

void CatchUp(HWND hwnd)
{
    const std::optional<int> next = g_events->CatchUp();
    if (DataOf(hwnd) && DataOf(hwnd)->movingOrSizing)
        SetTimer(hwnd, kCatchUpTimer, std::clamp<UINT>(next ? static_cast<UINT>(std::max(*next, 1)) : kCatchUpAtMost,
                                                       USER_TIMER_MINIMUM, kCatchUpAtMost),
                 nullptr);
}

// The part of the frame at a screen point: where the model moves or sizes
// the window itself, Windows does; everywhere else the window's own
// client takes the press.
LRESULT HitTest(HWND hwnd, LPARAM lParam)
{
    const long hit = g_events->FrameAt(Id(hwnd), ScreenPointOf(hwnd, lParam));
    const bool moveOrSize = hit == HTCAPTION || (hit >= HTLEFT && hit <= HTBOTTOMRIGHT);
    return moveOrSize ? hit : HTCLIENT;
}

LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    WindowData* data = DataOf(hwnd);
    if (!data || !g_events)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    const Window window = Id(hwnd);

    switch (message) {
    case WM_NCDESTROY:
        FreeSurface(*data);
        FreeIcons(*data);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        delete data;
        return 0;
    // The model draws the whole window, its frame too.
    case WM_NCCALCSIZE: return 0;
    case WM_NCHITTEST: return HitTest(hwnd, lParam);
    // There is no frame of Windows' own to draw, as Windows would for a
    // window with a sizing frame, whatever its size.
    case WM_NCPAINT: return 0;
    case WM_NCACTIVATE: return TRUE;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(hwnd, &paint);
        if (data->memory)
            BitBlt(dc, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
                   paint.rcPaint.bottom - paint.rcPaint.top, data->memory, paint.rcPaint.left, paint.rcPaint.top,
                   SRCCOPY);
        EndPaint(hwnd, &paint);
        return 0;
    }

    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        g_events->Key(window, static_cast<unsigned>(wParam), true, message == WM_SYSKEYDOWN, TakeCharacter(hwnd));
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP: g_events->Key(window, static_cast<unsigned>(wParam), false, message == WM_SYSKEYUP, 0); return 0;
    case WM_CHAR:
    case WM_SYSCHAR: {
        const auto unit = static_cast<wchar_t>(wParam);
        if (IS_HIGH_SURROGATE(unit))
            g_highSurrogate = unit;
        else
            g_events->Character(window, CodePointOf(std::exchange(g_highSurrogate, 0), unit));
        return 0;
    }
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR: return 0;

    case WM_MOUSEMOVE: Moved(hwnd, *data, PointOf(lParam), false); return 0;
    case WM_NCMOUSEMOVE: Moved(hwnd, *data, ScreenPointOf(hwnd, lParam), true); return 0;
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE: {
        (message == WM_MOUSELEAVE ? data->trackingLeave : data->trackingFrameLeave) = false;
        POINT at;
        GetCursorPos(&at);
        if (!IsOurs(WindowFromPoint(at)))
            g_events->MouseLeft();
        return 0;
    }
    case WM_LBUTTONDOWN: Button(hwnd, lParam, Button::Left, true, wParam); return 0;
    case WM_LBUTTONUP: Button(hwnd, lParam, Button::Left, false, wParam); return 0;
    case WM_RBUTTONDOWN: Button(hwnd, lParam, Button::Right, true, wParam); return 0;
    case WM_RBUTTONUP: Button(hwnd, lParam, Button::Right, false, wParam); return 0;
    case WM_MBUTTONDOWN: Button(hwnd, lParam, Button::Middle, true, wParam); return 0;
    case WM_MBUTTONUP: Button(hwnd, lParam, Button::Middle, false, wParam); return 0;
    // A right click on the caption opens the model's own system menu.
    case WM_NCRBUTTONDOWN: g_events->MouseButton(window, ScreenPointOf(hwnd, lParam), Button::Right, true); return 0;
    case WM_NCRBUTTONUP: g_events->MouseButton(window, ScreenPointOf(hwnd, lParam), Button::Right, false); return 0;
    case WM_CONTEXTMENU: return 0;
    case WM_MOUSEWHEEL:
        g_events->MouseWheel(window, ScreenPointOf(hwnd, lParam), GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_CAPTURECHANGED:
        if (!g_releasingCapture && !IsOurs(reinterpret_cast<HWND>(lParam)))
            g_events->MouseTaken();
        return 0;
    case WM_CANCELMODE: g_events->MouseTaken(); break;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            ::SetCursor(g_cursor ? g_cursor : LoadCursorW(nullptr, IDC_ARROW));
            return TRUE;
        }
        break;

    case WM_MOUSEACTIVATE:
        if (data->style.popup)
            return MA_NOACTIVATE;
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE)
            g_events->Activated(window);
        break; // on to give the window the keyboard
    case WM_ACTIVATEAPP:
        if (!wParam)
            g_events->Deactivated();
        return 0;

    case WM_CLOSE: g_events->CloseRequested(window); return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: g_events->CloseRequested(window); return 0;
        // Alt and the menu keys reach the model as keys; Windows opens no
        // menu of its own.
        case SC_KEYMENU: return 0;
        }
        break;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED && !data->minimized) {
            data->minimized = true;
            g_events->Minimized(window);
        } else if (wParam != SIZE_MINIMIZED && data->minimized) {
            data->minimized = false;
            g_events->Restored(window);
        }
        return 0;
    case WM_WINDOWPOSCHANGED:
        if (!IsIconic(hwnd)) {
            RECT r;
            GetWindowRect(hwnd, &r);
            g_events->Placed(window, {r.left, r.top, r.right, r.bottom});
            if (data->movingOrSizing)
                CatchUp(hwnd);
        }
        break; // on to WM_SIZE and WM_MOVE
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        const Point minimum = g_events->MinimumSize(window);
        info->ptMinTrackSize = {minimum.x, minimum.y};
        // A window that Windows maximizes fills the work area exactly: it
        // has no frame of Windows' own to hang outside it.
        MONITORINFO monitor{sizeof monitor};
        if (GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor)) {
            info->ptMaxPosition = {monitor.rcWork.left - monitor.rcMonitor.left, monitor.rcWork.top - monitor.rcMonitor.top};
            info->ptMaxSize = {monitor.rcWork.right - monitor.rcWork.left, monitor.rcWork.bottom - monitor.rcWork.top};
        }
        return 0;
    }
    case WM_ENTERSIZEMOVE:
        data->movingOrSizing = true;
        g_events->MouseTaken();
        CatchUp(hwnd);
        return 0;
    case WM_EXITSIZEMOVE:
        data->movingOrSizing = false;
        KillTimer(hwnd, kCatchUpTimer);
        g_events->CatchUp();
        return 0;
    case WM_TIMER:
        if (wParam == kCatchUpTimer) {
            if (data->movingOrSizing)
                CatchUp(hwnd);
            else
                KillTimer(hwnd, kCatchUpTimer);
            return 0;
        }
        break;
    case WM_DPICHANGED: g_events->DpiChanged(window, HIWORD(wParam)); return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HICON MakeIcon(const IconImage& image)
{
    if (image.width <= 0 || image.height <= 0 ||
        image.bgra.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        return nullptr;
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = image.width;
    header.bV5Height = -image.height; // top down
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    const HDC screen = GetDC(nullptr);
    const HBITMAP color =
        CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!color)
        return nullptr;
    std::copy(image.bgra.begin(), image.bgra.end(), static_cast<std::uint8_t*>(bits));
    // The alpha decides; the mask is there because an icon must have one.
    const HBITMAP mask = CreateBitmap(image.width, image.height, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, color};
    const HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(color);
    return icon;
}

} // namespace

void StartWindows(Events& events)
{
    g_events = &events;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(kProgramIcon));
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);
}

void StopWindows() { g_events = nullptr; }

// ---- 3. What the host asks of a window ----------------------------------------------

Window CreateTopLevel(const WindowStyle& style, Window owner, Rect rect, std::string_view title)
{
    DWORD windowStyle = WS_POPUP | WS_CLIPCHILDREN;
    DWORD extendedStyle = 0;
    if (style.popup) {
        extendedStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    } else {
        // The styles of a window with Windows' own frame, which tell Windows
        // what it may do with the window (snap it, size it, minimize it
        // from the task bar); the frame itself the model draws.
        windowStyle |= WS_SYSMENU;
        if (style.resizable)
            windowStyle |= WS_THICKFRAME;
        if (style.minimizable)
            windowStyle |= WS_MINIMIZEBOX;
        if (style.maximizable)
            windowStyle |= WS_MAXIMIZEBOX;
        if (style.taskBarEntry)
            extendedStyle |= WS_EX_APPWINDOW;
    }
    auto* data = new WindowData{style};
    const HWND hwnd = CreateWindowExW(extendedStyle, kClassName, Wide(title).c_str(), windowStyle, rect.left, rect.top,
                                      std::max(rect.Width(), 1), std::max(rect.Height(), 1), Handle(owner), nullptr,
                                      GetModuleHandleW(nullptr), data);
    if (!hwnd)
        delete data;
    return Id(hwnd);
}

void Destroy(Window window) { DestroyWindow(Handle(window)); }

void SetTitle(Window window, std::string_view title) { SetWindowTextW(Handle(window), Wide(title).c_str()); }

void SetOwner(Window window, Window owner)
{
    SetWindowLongPtrW(Handle(window), GWLP_HWNDPARENT, static_cast<LONG_PTR>(owner));
}

void Place(Window window, Rect rect)
{
    SetWindowPos(Handle(window), nullptr, rect.left, rect.top, std::max(rect.Width(), 1), std::max(rect.Height(), 1),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetShow(Window window, Show show)
{
    const HWND hwnd = Handle(window);
    WindowData* data = DataOf(hwnd);
    if (!data)
        return;
    switch (show) {
    case Show::Hidden: ShowWindow(hwnd, SW_HIDE); break;
    case Show::Minimized:
        data->minimized = true;
        ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
        break;
    case Show::Shown:
        if (IsIconic(hwnd)) {
            data->minimized = false;
            ShowWindow(hwnd, SW_RESTORE);
        } else if (data->style.popup) {
            SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        } else {
            ShowWindow(hwnd, SW_SHOW);
        }
        break;
    }
}

void SetIcons(Window window, const IconImage& large, const IconImage& small)
{
    const HWND hwnd = Handle(window);
    WindowData* data = DataOf(hwnd);
    if (!data)
        return;
    const HICON newLarge = MakeIcon(large), newSmall = MakeIcon(small);
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(newLarge));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(newSmall));
    FreeIcons(*data);
    data->large = newLarge;
    data->small = newSmall;
}

void SetEnabled(Window window, bool enabled) { EnableWindow(Handle(window), enabled ? TRUE : FALSE); }

void Activate(Window window)
{
    const HWND hwnd = Handle(window);
    if (GetForegroundWindow() != hwnd)
        SetForegroundWindow(hwnd);
    SetActiveWindow(hwnd);
    SetFocus(hwnd);
}

void BeginMoveSize(Window window, long hitTest)
{
    const HWND hwnd = Handle(window);
    WPARAM command = SC_MOVE | HTCAPTION;
    if (hitTest >= HTLEFT && hitTest <= HTBOTTOMRIGHT)
        command = SC_SIZE | static_cast<WPARAM>(hitTest - HTLEFT + WMSZ_LEFT);
    g_releasingCapture = true;
    ReleaseCapture();
    g_releasingCapture = false;
    // Windows' own loop runs from the pointer's place now, the button down.
    POINT at;
    GetCursorPos(&at);
    SendMessageW(hwnd, WM_SYSCOMMAND, command, MAKELPARAM(at.x, at.y));
}

std::uint8_t* Surface(Window window, int width, int height)
{
    WindowData* data = DataOf(Handle(window));
    if (!data || width <= 0 || height <= 0)
        return nullptr;
    // Drawing from the surface is done before the caller writes to it.
    GdiFlush();
    if (data->width == width && data->height == height && data->bits)
        return data->bits;
    FreeSurface(*data);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const HDC screen = GetDC(nullptr);
    void* bits = nullptr;
    data->surface = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    data->memory = data->surface ? CreateCompatibleDC(screen) : nullptr;
    ReleaseDC(nullptr, screen);
    if (!data->surface || !data->memory) {
        FreeSurface(*data);
        return nullptr;
    }
    data->previous = SelectObject(data->memory, data->surface);
    data->bits = static_cast<std::uint8_t*>(bits);
    data->width = width;
    data->height = height;
    return data->bits;
}

void ShowSurface(Window window, std::span<const Rect> changed)
{
    const HWND hwnd = Handle(window);
    WindowData* data = DataOf(hwnd);
    if (!data || !data->memory)
        return;
    const HDC dc = GetDC(hwnd);
    for (const Rect& r : changed)
        BitBlt(dc, r.left, r.top, r.Width(), r.Height(), data->memory, r.left, r.top, SRCCOPY);
    ReleaseDC(hwnd, dc);
}

void SetCursor(unsigned stockCursor)
{
    g_cursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(stockCursor));
    POINT at;
    GetCursorPos(&at);
    const HWND under = WindowFromPoint(at);
    if (IsOurs(under) && SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)) == HTCLIENT)
        ::SetCursor(g_cursor);
}

} // namespace win32
