#include "platform/x11/x11_presenter.h"

#include "platform/paint/framebuffer.h"

#include <xcb/shm.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Below this many pixels a change travels in the request: a few kilobytes
// cost less than a completion event that wakes the program again.
constexpr long kShmThreshold = 64 * 1024;
// A change that travels in requests goes in pieces of at most this many
// bytes, so that the buffer they are converted in stays small even when the
// whole window goes that way (the segment still busy, or no MIT-SHM).
constexpr std::size_t kRequestPieceBytes = 64 * 1024;

RECT Clamped(const RECT& r, int width, int height)
{
    const int left = std::clamp<int>(r.left, 0, width), top = std::clamp<int>(r.top, 0, height);
    return {left, top, std::clamp<int>(r.right, left, width), std::clamp<int>(r.bottom, top, height)};
}

} // namespace

X11Presenter::X11Presenter(xcb_connection_t* connection, xcb_window_t window, const X11PixelFormat& format,
                           bool useShm)
    : m_connection(connection), m_window(window), m_gc(xcb_generate_id(connection)), m_format(format),
      m_useShm(useShm)
{
    xcb_create_gc(connection, m_gc, window, 0, nullptr);
    // The request's own header takes a little of the largest request.
    m_maxRequestBytes = xcb_get_maximum_request_length(connection) * 4 - 64;
}

X11Presenter::~X11Presenter()
{
    DropSegment();
    xcb_free_gc(m_connection, m_gc);
}

void X11Presenter::PresentAll(const Framebuffer& pixels)
{
    const RECT all{0, 0, pixels.Width(), pixels.Height()};
    Present(pixels, {&all, 1});
}

void X11Presenter::Present(const Framebuffer& pixels, std::span<const RECT> changed)
{
    const bool firstFrame = std::exchange(m_firstFrame, false);
    for (const RECT& r : changed) {
        const RECT area = Clamped(r, pixels.Width(), pixels.Height());
        if (area.IsEmpty())
            continue;
        const long size = static_cast<long>(area.Width()) * area.Height();
        if (m_useShm && !firstFrame && size >= kShmThreshold && !m_shmBusy &&
            PrepareSegment(pixels.Width(), pixels.Height()))
            PutThroughShm(pixels, area);
        else
            PutInRequest(pixels, area);
    }
}

bool X11Presenter::PrepareSegment(int width, int height)
{
    if (m_shmPixels && m_shmWidth == width && m_shmHeight == height)
        return true;
    DropSegment();
    const std::size_t bytes = m_format.RowBytes(width) * static_cast<std::size_t>(height);
    m_shmId = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (m_shmId < 0) {
        m_useShm = false;
        return false;
    }
    void* mapped = shmat(m_shmId, nullptr, 0);
    m_shmSegment = xcb_generate_id(m_connection);
    xcb_generic_error_t* error =
        mapped == reinterpret_cast<void*>(-1)
            ? nullptr
            : xcb_request_check(m_connection, xcb_shm_attach_checked(m_connection, m_shmSegment,
                                                                     static_cast<std::uint32_t>(m_shmId), 0));
    // Marked for removal at once: it goes when both sides let go, even if
    // the program ends without a word.
    shmctl(m_shmId, IPC_RMID, nullptr);
    if (mapped == reinterpret_cast<void*>(-1) || error) {
        // A server on another machine cannot attach: the requests carry the pixels.
        std::free(error);
        if (mapped != reinterpret_cast<void*>(-1))
            shmdt(mapped);
        m_shmId = -1;
        m_useShm = false;
        return false;
    }
    m_shmPixels = static_cast<std::uint8_t*>(mapped);
    m_shmWidth = width;
    m_shmHeight = height;
    return true;
}

void X11Presenter::DropSegment()
{
    if (!m_shmPixels)
        return;
    xcb_shm_detach(m_connection, m_shmSegment);
    shmdt(m_shmPixels);
    m_shmPixels = nullptr;
    m_shmId = -1;
    m_shmBusy = false;
}

void X11Presenter::PutThroughShm(const Framebuffer& pixels, const RECT& area)
{
    const std::size_t stride = m_format.RowBytes(m_shmWidth);
    const std::size_t offset = static_cast<std::size_t>(area.left) * static_cast<std::size_t>(m_format.BytesPerPixel());
    for (int y = area.top; y < area.bottom; ++y)
        m_format.Convert(pixels.Row(y) + area.left, area.Width(),
                         m_shmPixels + static_cast<std::size_t>(y) * stride + offset);
    // The completion says when the segment may be written again.
    xcb_shm_put_image(m_connection, m_window, m_gc, static_cast<std::uint16_t>(m_shmWidth),
                      static_cast<std::uint16_t>(m_shmHeight), static_cast<std::uint16_t>(area.left),
                      static_cast<std::uint16_t>(area.top), static_cast<std::uint16_t>(area.Width()),
                      static_cast<std::uint16_t>(area.Height()), static_cast<std::int16_t>(area.left),
                      static_cast<std::int16_t>(area.top), m_format.Depth(), XCB_IMAGE_FORMAT_Z_PIXMAP, 1,
                      m_shmSegment, 0);
    m_shmBusy = true;
}

bool X11Presenter::HandleShmCompletion(const xcb_generic_event_t* event, std::uint8_t completionEvent)
{
    if ((event->response_type & 0x7F) != completionEvent)
        return false;
    const auto* done = reinterpret_cast<const xcb_shm_completion_event_t*>(event);
    if (!m_shmPixels || done->drawable != m_window || done->shmseg != m_shmSegment)
        return false;
    DropSegment();
    return true;
}

void X11Presenter::PutInRequest(const Framebuffer& pixels, const RECT& area)
{
    const std::size_t rowBytes = m_format.RowBytes(area.Width());
    const std::size_t pieceBytes = std::min<std::size_t>(m_maxRequestBytes, kRequestPieceBytes);
    const int rowsPerRequest = std::max(1, static_cast<int>(pieceBytes / rowBytes));
    for (int top = area.top; top < area.bottom; top += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, area.bottom - top);
        m_scratch.resize(rowBytes * static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r)
            m_format.Convert(pixels.Row(top + r) + area.left, area.Width(),
                             m_scratch.data() + rowBytes * static_cast<std::size_t>(r));
        xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, m_gc, static_cast<std::uint16_t>(area.Width()),
                      static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(area.left),
                      static_cast<std::int16_t>(top), 0, m_format.Depth(), static_cast<std::uint32_t>(m_scratch.size()),
                      m_scratch.data());
    }
}
