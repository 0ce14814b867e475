#pragma once

// The shared-memory buffers of one surface. The compositor reads a buffer
// from its commit until it releases it, so a frame goes into one that it
// does not hold, usually the same one again; a second is made only when
// the first is still held. Each buffer is brought up to date with the
// rectangles that changed since it last showed, not copied whole.
//
// A buffer may be wider and taller than the window's pixels, so that its
// size is a whole number of the surface's logical pixels at the scale; the
// margin is transparent.

#include "platform/win/win_types.h"

#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class Framebuffer;

class WaylandBuffers {
public:
    explicit WaylandBuffers(wl_shm* shm) : m_shm(shm) {}
    ~WaylandBuffers();
    WaylandBuffers(const WaylandBuffers&) = delete;
    WaylandBuffers& operator=(const WaylandBuffers&) = delete;

    // A buffer of `width` by `height` that shows `pixels` at its top left,
    // with `changed` (and what changed since it last showed) copied in;
    // null when no memory could be had. The buffer is the compositor's
    // from the commit that attaches it until it releases it.
    wl_buffer* Prepare(const Framebuffer& pixels, std::span<const RECT> changed, int width, int height);

private:
    struct Buffer {
        wl_buffer* buffer = nullptr;
        std::uint8_t* data = nullptr;
        std::size_t size = 0;
        int width = 0, height = 0;
        bool held = false;             // by the compositor
        bool fresh = true;             // nothing written yet
        std::vector<RECT> stale;       // changed since it last showed
    };

    std::unique_ptr<Buffer> Make(int width, int height);
    static void Destroy(Buffer& b);
    static void Released(void* data, wl_buffer* buffer);
    static const wl_buffer_listener kListener;

    wl_shm* m_shm;
    std::vector<std::unique_ptr<Buffer>> m_buffers;
};
