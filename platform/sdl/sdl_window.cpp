#include "platform/sdl/sdl_window.h"

#include "platform/controls/tooltip.h"
#include "platform/paint/framebuffer.h"
#include "platform/paint/icon.h"
#include "platform/win/icons.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "platform/text/windows1252.h"

#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

static_assert(sizeof(Color) == 4, "a surface row is a row of RGBA8 pixels");

// The frame's parts that the window manager moves or sizes the window by.
struct FrameHit {
    LRESULT hit;
    SDL_HitTestResult result;
};

constexpr FrameHit kFrameHits[] = {
    {HTCAPTION, SDL_HITTEST_DRAGGABLE},
    {HTTOPLEFT, SDL_HITTEST_RESIZE_TOPLEFT},
    {HTTOP, SDL_HITTEST_RESIZE_TOP},
    {HTTOPRIGHT, SDL_HITTEST_RESIZE_TOPRIGHT},
    {HTRIGHT, SDL_HITTEST_RESIZE_RIGHT},
    {HTBOTTOMRIGHT, SDL_HITTEST_RESIZE_BOTTOMRIGHT},
    {HTBOTTOM, SDL_HITTEST_RESIZE_BOTTOM},
    {HTBOTTOMLEFT, SDL_HITTEST_RESIZE_BOTTOMLEFT},
    {HTLEFT, SDL_HITTEST_RESIZE_LEFT},
};

Uint32 WindowFlagsFor(HWND hwnd)
{
    const DWORD style = GetStyle(hwnd);
    const DWORD exStyle = GetExStyle(hwnd);
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
    if (exStyle & WS_EX_NOACTIVATE)
        flags |= static_cast<Uint32>(GetClassName(hwnd) == kToolTipClassName ? SDL_WINDOW_TOOLTIP
                                                                               : SDL_WINDOW_POPUP_MENU);
    if (exStyle & WS_EX_TOPMOST)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    // An owned window has no task-bar button of its own, unless it asks for one.
    const bool owned = GetWindow(hwnd, GW_OWNER) != nullptr;
    if ((exStyle & WS_EX_TOOLWINDOW) || (owned && !(exStyle & WS_EX_APPWINDOW)))
        flags |= SDL_WINDOW_SKIP_TASKBAR;
    if (style & WS_THICKFRAME)
        flags |= SDL_WINDOW_RESIZABLE;
    return flags;
}

// The model's pixels in the screen's layout. X's usual 24-bit visual gets
// a plain loop: SDL's general converter costs more than the copy itself
// for the few hundred pixels of a clock tick.
void CopyPixels(int width, int height, const std::uint8_t* source, int sourcePitch, const SDL_PixelFormat& format,
                std::uint8_t* target, int targetPitch)
{
    if (format.format != SDL_PIXELFORMAT_XRGB8888 && format.format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, source, sourcePitch, format.format, target,
                          targetPitch);
        return;
    }
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const Color*>(source + static_cast<std::ptrdiff_t>(y) * sourcePitch);
        auto* to = reinterpret_cast<std::uint32_t*>(target + static_cast<std::ptrdiff_t>(y) * targetPitch);
        for (int x = 0; x < width; ++x)
            to[x] = 0xFF000000u | std::uint32_t{from[x].r} << 16 | std::uint32_t{from[x].g} << 8 | from[x].b;
    }
}

RECT ModelRect(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    return r;
}

} // namespace

SdlWindow::~SdlWindow()
{
    m_x11.reset();
    if (m_window)
        SDL_DestroyWindow(m_window);
}

bool SdlWindow::TakesFocus() const { return !(GetExStyle(m_hwnd) & WS_EX_NOACTIVATE); }

void SdlWindow::Create(SDL_Window* owner)
{
    const RECT r = ModelRect(m_hwnd);
    m_window = SDL_CreateWindow("", r.left, r.top, std::max(r.Width(), 1), std::max(r.Height(), 1),
                                WindowFlagsFor(m_hwnd));
    if (!m_window)
        return;
    m_x11 = X11SurfacePresenter::For(m_window);
    if (TakesFocus()) {
        SDL_SetWindowHitTest(m_window, &SdlWindow::HitTest, this);
        // The message boxes and the About box stay above the window they
        // belong to, and the window manager knows them as its dialogs.
        if (owner)
            SDL_SetWindowModalFor(m_window, owner);
    }
}

void SdlWindow::Sync(SDL_Window* owner)
{
    const bool visible = IsWindowVisible(m_hwnd);
    if (!m_window && !visible)
        return;
    if (!m_window) {
        Create(owner);
        if (!m_window)
            return;
    }
    if (m_rectChanged) {
        m_rectChanged = false;
        Place();
    }
    if (m_visibilityChanged || visible != m_shown) {
        m_visibilityChanged = false;
        if (visible && !m_shown) {
            UpdateTitleAndIcon();
            SDL_Window* const focus = SDL_GetKeyboardFocus();
            SDL_ShowWindow(m_window);
            // Without a window manager SDL gives the keyboard to every window
            // it shows; a popup hands it straight back.
            if (!TakesFocus() && focus && focus != m_window)
                SDL_SetWindowInputFocus(focus);
            m_exposed = true;
            m_minimizedChanged = true;
        } else if (!visible && m_shown) {
            SDL_HideWindow(m_window);
        }
        m_shown = visible;
    }
    if (m_minimizedChanged && m_shown) {
        m_minimizedChanged = false;
        const bool minimized = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) != 0;
        if (IsIconic(m_hwnd) && !minimized)
            SDL_MinimizeWindow(m_window);
        else if (!IsIconic(m_hwnd) && minimized)
            SDL_RestoreWindow(m_window);
    }
}

void SdlWindow::Place()
{
    // The model follows the SDL window when the user moves or sizes it,
    // and then asks for the rectangle the window already has.
    const RECT r = ModelRect(m_hwnd);
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(m_window, &x, &y);
    SDL_GetWindowSize(m_window, &width, &height);
    if (r.Width() > 0 && r.Height() > 0 && (r.Width() != width || r.Height() != height))
        SDL_SetWindowSize(m_window, r.Width(), r.Height());
    if (r.left != x || r.top != y)
        SDL_SetWindowPosition(m_window, r.left, r.top);
}

void SdlWindow::UpdateTitleAndIcon()
{
    if (!TakesFocus())
        return;
    std::string title = Windows1252ToUtf8(GetWindowText(m_hwnd));
    if (title != m_title) {
        m_title = std::move(title);
        SDL_SetWindowTitle(m_window, m_title.c_str());
    }
    // The window manager shows the large image; the model draws the small
    // one in the caption itself.
    const HICON icon = reinterpret_cast<HICON>(SendMessage(m_hwnd, WM_GETICON, ICON_BIG, 0));
    if (icon == m_icon)
        return;
    m_icon = icon;
    const Icon* image = IconOfHandle(icon);
    if (!image || image->Width() <= 0)
        return;
    const Framebuffer& pixels = image->Pixels();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Color*>(pixels.Pixels().data()), pixels.Width(), pixels.Height(), 32,
        pixels.Width() * static_cast<int>(sizeof(Color)), SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        SDL_SetWindowIcon(m_window, surface);
        SDL_FreeSurface(surface);
    }
}

bool SdlWindow::Present()
{
    if (!m_window || !m_shown)
        return false;
    RECT dirty{};
    const bool changed = TakeSurfaceChanged(m_hwnd, &dirty);
    if (!changed && !m_exposed)
        return false;
    // An exposed window shows everything again; a change, only its rectangle:
    // an idle clock tick sends a few hundred pixels, not the whole window.
    const bool whole = m_exposed || dirty.IsEmpty();
    m_exposed = false;
    if (changed)
        UpdateTitleAndIcon();
    const Framebuffer* pixels = WindowSurface(m_hwnd);
    SDL_Surface* screen = SDL_GetWindowSurface(m_window);
    if (!pixels || !screen)
        return false;
    // While the user drags the frame the two sizes can differ for a moment;
    // the model paints the new size before the next presentation.
    const int width = std::min(pixels->Width(), screen->w);
    const int height = std::min(pixels->Height(), screen->h);
    if (width <= 0 || height <= 0)
        return false;
    SDL_Rect area{0, 0, width, height};
    if (!whole) {
        const int left = std::clamp(dirty.left, 0, width), top = std::clamp(dirty.top, 0, height);
        area = {left, top, std::clamp(dirty.right, 0, width) - left, std::clamp(dirty.bottom, 0, height) - top};
        if (area.w <= 0 || area.h <= 0)
            return false;
    }
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0)
        return false;
    const int sourcePitch = pixels->Width() * static_cast<int>(sizeof(Color));
    const auto* source = reinterpret_cast<const std::uint8_t*>(pixels->Pixels().data()) +
                         static_cast<std::ptrdiff_t>(area.y) * sourcePitch + area.x * static_cast<int>(sizeof(Color));
    auto* target = static_cast<std::uint8_t*>(screen->pixels) + static_cast<std::ptrdiff_t>(area.y) * screen->pitch +
                   area.x * screen->format->BytesPerPixel;
    CopyPixels(area.w, area.h, source, sourcePitch, *screen->format, target, screen->pitch);
    if (SDL_MUSTLOCK(screen))
        SDL_UnlockSurface(screen);
    if (m_x11)
        m_x11->Present(*screen, area);
    else if (whole)
        SDL_UpdateWindowSurface(m_window);
    else
        SDL_UpdateWindowSurfaceRects(m_window, &area, 1);
    return true;
}

SDL_HitTestResult SdlWindow::HitTest(SDL_Window*, const SDL_Point* point, void* self)
{
    // The frame moves and sizes the window only when the model would take
    // the click: not while a modal box disables the window, nor while a menu
    // or a dropped list holds the mouse.
    const HWND hwnd = static_cast<SdlWindow*>(self)->m_hwnd;
    if (!IsWindowEnabled(hwnd) || IsIconic(hwnd) || GetCapture())
        return SDL_HITTEST_NORMAL;
    const RECT r = ModelRect(hwnd);
    const LRESULT hit = SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(r.left + point->x, r.top + point->y));
    for (const FrameHit& f : kFrameHits)
        if (f.hit == hit)
            return f.result;
    return SDL_HITTEST_NORMAL;
}
