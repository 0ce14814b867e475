#include "platform/sdl/sdl_window.h"

#include "platform/paint/framebuffer.h"
#include "platform/paint/icon.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"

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

Uint32 WindowFlagsFor(const WindowDescription& d)
{
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
    switch (d.kind) {
    case WindowKind::ToolTip: flags |= SDL_WINDOW_TOOLTIP | SDL_WINDOW_ALWAYS_ON_TOP; break;
    case WindowKind::PopupMenu:
    case WindowKind::DropDownList: flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_ALWAYS_ON_TOP; break;
    default: break;
    }
    if (!d.taskBarEntry)
        flags |= SDL_WINDOW_SKIP_TASKBAR;
    if (d.resizable)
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

} // namespace

SdlWindow::~SdlWindow()
{
    m_x11.reset();
    if (m_window)
        SDL_DestroyWindow(m_window);
}

void SdlWindow::Create(SDL_Window* owner)
{
    const RECT& r = m_description.rect;
    m_window = SDL_CreateWindow("", r.left, r.top, std::max(r.Width(), 1), std::max(r.Height(), 1),
                                WindowFlagsFor(m_description));
    if (!m_window)
        return;
    m_x11 = X11SurfacePresenter::For(m_window);
    if (m_description.takesActivation) {
        SDL_SetWindowHitTest(m_window, &SdlWindow::HitTest, this);
        // The message boxes and the About box stay above the window they
        // belong to, and the window manager knows them as its dialogs.
        if (owner)
            SDL_SetWindowModalFor(m_window, owner);
    }
}

void SdlWindow::Update(const WindowDescription& description, SDL_Window* owner)
{
    const WindowDescription before = m_description;
    m_description = description;
    if (!m_window && !description.visible)
        return;
    const bool made = !m_window;
    if (made) {
        Create(owner);
        if (!m_window)
            return;
    }
    if (made || description.rect != before.rect)
        Place();
    if (description.takesActivation && (made || description.title != before.title))
        SDL_SetWindowTitle(m_window, description.title.c_str());
    if (description.takesActivation && (made || description.icons != before.icons))
        SetIcon();
    if (description.visible && !m_shown) {
        SDL_Window* const focus = SDL_GetKeyboardFocus();
        SDL_ShowWindow(m_window);
        // Without a window manager SDL gives the keyboard to every window
        // it shows; a popup hands it straight back.
        if (!description.takesActivation && focus && focus != m_window)
            SDL_SetWindowInputFocus(focus);
        m_shown = true;
        m_minimized = false;
    } else if (!description.visible && m_shown) {
        SDL_HideWindow(m_window);
        m_shown = false;
    }
    // A window can only be minimized once it is on the screen.
    if (m_shown && description.minimized != m_minimized) {
        m_minimized = description.minimized;
        if (m_minimized)
            SDL_MinimizeWindow(m_window);
        else
            SDL_RestoreWindow(m_window);
    }
}

void SdlWindow::Place()
{
    // The model follows the SDL window when the user moves or sizes it,
    // and then describes the rectangle the window already has.
    const RECT& r = m_description.rect;
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(m_window, &x, &y);
    SDL_GetWindowSize(m_window, &width, &height);
    if (r.Width() > 0 && r.Height() > 0 && (r.Width() != width || r.Height() != height))
        SDL_SetWindowSize(m_window, r.Width(), r.Height());
    if (r.left != x || r.top != y)
        SDL_SetWindowPosition(m_window, r.left, r.top);
}

void SdlWindow::SetIcon()
{
    // The window manager shows the largest image; the model draws the
    // small one in the caption itself.
    if (m_description.icons.empty() || !m_description.icons.front())
        return;
    const Framebuffer& pixels = m_description.icons.front()->Pixels();
    if (pixels.Width() <= 0)
        return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Color*>(pixels.Pixels().data()), pixels.Width(), pixels.Height(), 32,
        pixels.Width() * static_cast<int>(sizeof(Color)), SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        SDL_SetWindowIcon(m_window, surface);
        SDL_FreeSurface(surface);
    }
}

void SdlWindow::Present(const Framebuffer& pixels, std::span<const RECT> changed)
{
    if (!m_window || !m_shown)
        return;
    SDL_Surface* screen = SDL_GetWindowSurface(m_window);
    if (!screen)
        return;
    // While the user drags the frame the two sizes can differ for a moment;
    // the model paints the new size before the next presentation.
    const int width = std::min(pixels.Width(), screen->w);
    const int height = std::min(pixels.Height(), screen->h);
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0)
        return;
    std::vector<SDL_Rect> areas;
    for (const RECT& r : changed) {
        const int left = std::clamp<int>(r.left, 0, width), top = std::clamp<int>(r.top, 0, height);
        const SDL_Rect area{left, top, std::clamp<int>(r.right, 0, width) - left,
                            std::clamp<int>(r.bottom, 0, height) - top};
        if (area.w <= 0 || area.h <= 0)
            continue;
        const int sourcePitch = pixels.Width() * static_cast<int>(sizeof(Color));
        const auto* source = reinterpret_cast<const std::uint8_t*>(pixels.Row(area.y) + area.x);
        auto* target = static_cast<std::uint8_t*>(screen->pixels) +
                       static_cast<std::ptrdiff_t>(area.y) * screen->pitch + area.x * screen->format->BytesPerPixel;
        CopyPixels(area.w, area.h, source, sourcePitch, *screen->format, target, screen->pitch);
        areas.push_back(area);
    }
    if (SDL_MUSTLOCK(screen))
        SDL_UnlockSurface(screen);
    for (const SDL_Rect& area : areas)
        Send(area);
}

void SdlWindow::Exposed()
{
    SDL_Surface* screen = m_window && m_shown ? SDL_GetWindowSurface(m_window) : nullptr;
    if (screen)
        Send({0, 0, screen->w, screen->h});
}

void SdlWindow::Send(const SDL_Rect& area)
{
    if (m_x11) {
        if (SDL_Surface* screen = SDL_GetWindowSurface(m_window))
            m_x11->Present(*screen, area);
    } else {
        SDL_UpdateWindowSurfaceRects(m_window, &area, 1);
    }
}

SDL_HitTestResult SdlWindow::HitTest(SDL_Window*, const SDL_Point* point, void* self)
{
    const LRESULT hit = FrameHitTest(static_cast<SdlWindow*>(self)->Handle(), {point->x, point->y});
    for (const FrameHit& f : kFrameHits)
        if (f.hit == hit)
            return f.result;
    return SDL_HITTEST_NORMAL;
}
