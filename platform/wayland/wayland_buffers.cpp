/*
 * Keeps a surface's shared-memory buffers and copies changed pixels into one that the compositor
 * does not hold. `Prepare` drops buffers of another size, takes a free one or makes it, notes the
 * changes as stale in the others and copies in what the chosen one lacks. It marks that buffer
 * held, and the release event clears the mark, so the connection's events must be dispatched for a
 * buffer to be used again.
 */
#include "platform/wayland/wayland_buffers.h"

#include "platform/paint/framebuffer.h"
#include "platform/paint/xrgb_words.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

const wl_buffer_listener WaylandBuffers::kListener{&WaylandBuffers::Released};

WaylandBuffers::~WaylandBuffers()
{
    for (const auto& b : m_buffers)
        Destroy(*b);
}

void WaylandBuffers::Released(void* data, wl_buffer*) { static_cast<Buffer*>(data)->held = false; }

void WaylandBuffers::Destroy(Buffer& b)
{
    if (b.buffer)
        wl_buffer_destroy(b.buffer);
    if (b.data)
        munmap(b.data, b.size);
    b.buffer = nullptr;
    b.data = nullptr;
}

std::unique_ptr<WaylandBuffers::Buffer> WaylandBuffers::Make(int width, int height)
{
    auto b = std::make_unique<Buffer>();
    // Four bytes a pixel and no padding: 100 by 50 gives a stride of 400 and a size of 20000.
    const int stride = width * 4;
    b->size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    b->width = width;
    b->height = height;
    const int fd = memfd_create("quantaro-window", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return nullptr;
    // The new file is empty, and touching a mapping beyond the end of its file would crash the
    // program, so it gets its size first.
    if (ftruncate(fd, static_cast<off_t>(b->size)) != 0) {
        close(fd);
        return nullptr;
    }
    void* mapped = mmap(nullptr, b->size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    // The compositor may rely on the size staying as it is.
    fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK);
    b->data = static_cast<std::uint8_t*>(mapped);
    wl_shm_pool* pool = wl_shm_create_pool(m_shm, fd, static_cast<std::int32_t>(b->size));
    b->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_ARGB8888);
    // The buffer keeps the pool's memory alive for the compositor, and the mapping keeps it here,
    // so neither the pool nor the descriptor is needed any longer.
    wl_shm_pool_destroy(pool);
    close(fd);
    // The listener holds the bare address of the Buffer. It stays valid as the list grows, because
    // the list stores pointers and not the Buffers themselves.
    wl_buffer_add_listener(b->buffer, &kListener, b.get());
    return b;
}

wl_buffer* WaylandBuffers::Prepare(const Framebuffer& pixels, std::span<const RECT> changed, int width, int height)
{
    // Buffers of another size belong to frames before a change of density.
    std::erase_if(m_buffers, [&](const std::unique_ptr<Buffer>& b) {
        if (b->width == width && b->height == height)
            return false;
        Destroy(*b);
        return true;
    });
    Buffer* target = nullptr;
    for (const auto& b : m_buffers)
        if (!b->held) {
            target = b.get();
            break;
        }
    if (!target) {
        std::unique_ptr<Buffer> made = Make(width, height);
        if (!made)
            return nullptr;
        m_buffers.push_back(std::move(made));
        target = m_buffers.back().get();
    }
    // The others miss this frame: if A is held and B is drawn, A notes the rectangles and catches
    // up when it is next chosen.
    for (const auto& b : m_buffers)
        if (b.get() != target)
            b->stale.insert(b->stale.end(), changed.begin(), changed.end());

    const RECT all{0, 0, pixels.Width(), pixels.Height()};
    std::vector<RECT> copy;
    if (target->fresh) {
        // The margin beyond the window's pixels stays transparent.
        std::memset(target->data, 0, target->size);
        copy.push_back(all);
        target->fresh = false;
    } else {
        copy = std::move(target->stale);
        copy.insert(copy.end(), changed.begin(), changed.end());
    }
    // A vector that was moved from has no promised contents, so it is emptied here.
    target->stale.clear();
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (const RECT& r : copy) {
        // Clipped to the buffer and to the window's pixels. The far edges are clamped from the
        // near ones up, so a rectangle outside becomes empty: at a width of 100, 120 to 150 turns
        // into 100 to 100.
        const int left = std::clamp<int>(r.left, 0, std::min(width, pixels.Width()));
        const int right = std::clamp<int>(r.right, left, std::min(width, pixels.Width()));
        const int top = std::clamp<int>(r.top, 0, std::min(height, pixels.Height()));
        const int bottom = std::clamp<int>(r.bottom, top, std::min(height, pixels.Height()));
        for (int y = top; y < bottom; ++y)
            WriteXrgbWords(pixels.Row(y) + left, right - left,
                           target->data + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(left) * 4,
                           WordOrder::LowByteFirst, TopByte::Alpha);
    }
    // Set before the caller commits: a buffer that is never committed gets no release and stays
    // out of use.
    target->held = true;
    return target->buffer;
}
