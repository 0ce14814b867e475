#pragma once

// Puts a window's pixels on the screen, only the rectangles that changed,
// without waiting for the server. Large changes go through a shared memory
// segment where the server offers MIT-SHM; small ones (a clock's tick)
// travel in the request itself, which needs no completion event and so no
// second wake-up. The segment, as large as the window, lives only until the
// server has read it: an idle program keeps no second copy of its pixels.
// A window's first frame after it is shown travels in requests too: they
// go out as the rows are converted, where a segment would first have to be
// made, attached and filled before the server saw a pixel.

#include "platform/win/win_types.h"
#include "platform/x11/x11_pixel_format.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <span>
#include <vector>

class Framebuffer;

class X11Presenter {
public:
    X11Presenter(xcb_connection_t* connection, xcb_window_t window, const X11PixelFormat& format, bool useShm);
    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    void Present(const Framebuffer& pixels, std::span<const RECT> changed);
    // The window was mapped: the next presentation is its first frame.
    void WindowShown() { m_firstFrame = true; }
    // The window's pixels are lost (it was exposed): all of them again.
    void PresentAll(const Framebuffer& pixels);
    // A completion of a shared-memory put of this presenter; true if it was.
    bool HandleShmCompletion(const xcb_generic_event_t* event, std::uint8_t completionEvent);

private:
    bool PrepareSegment(int width, int height);
    void DropSegment();
    void PutThroughShm(const Framebuffer& pixels, const RECT& area);
    void PutInRequest(const Framebuffer& pixels, const RECT& area);

    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    xcb_gcontext_t m_gc;
    X11PixelFormat m_format;
    bool m_useShm;
    std::uint32_t m_maxRequestBytes;
    // The segment holds the whole window in the server's layout.
    int m_shmId = -1;
    std::uint32_t m_shmSegment = 0;
    std::uint8_t* m_shmPixels = nullptr;
    int m_shmWidth = 0;
    int m_shmHeight = 0;
    bool m_shmBusy = false; // the server may still be reading the segment
    bool m_firstFrame = true;
    std::vector<std::uint8_t> m_scratch;
};
