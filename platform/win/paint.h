#pragma once

// Painting windows: each top-level window has a framebuffer that its frame
// and every window inside it paint into. WM_PAINT comes for an invalid
// window; its procedure paints between BeginPaint and EndPaint with the
// painter of the paint context, whose origin is the window's client area and
// whose clip is the window within its ancestors.

#include "platform/win/rect.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

class Framebuffer;
class Painter;

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint;
};

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// Paints the frame of a visible top-level window at once, as a change of
// its activation needs: only the frame changes.
void RedrawFrame(HWND topLevel);

// The painter of a paint context from BeginPaint (or of the context that
// WM_ERASEBKGND and WM_ICONERASEBKGND carry).
Painter& PainterOf(HDC dc);
HWND WindowOfDC(HDC dc);

// The pixels of a top-level window, frame included, as last painted; null
// for a window that is not top-level or has not been painted.
const Framebuffer* WindowSurface(HWND topLevel);
// Paints every invalid window now, without waiting for its WM_PAINT. The
// host is given the new pixels when the model next goes idle.
void UpdateAllWindows();

// The paint step of a window procedure, between BeginPaint and EndPaint.
class PaintScope {
public:
    explicit PaintScope(HWND hwnd) : m_hwnd(hwnd)
    {
        BeginPaint(hwnd, &m_paint);
        GetClientRect(hwnd, &m_client);
    }
    ~PaintScope() { EndPaint(m_hwnd, &m_paint); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    ::Painter& Painter() { return PainterOf(m_paint.hdc); }
    HDC Dc() const { return m_paint.hdc; }
    // The client area, at 0, 0.
    const RECT& Client() const { return m_client; }
    Rect ClientRect() const { return ToRect(m_client); }

private:
    HWND m_hwnd;
    PAINTSTRUCT m_paint;
    RECT m_client;
};
