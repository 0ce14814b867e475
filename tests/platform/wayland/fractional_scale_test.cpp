// Drawing at the compositor's fractional scale: the model lays its windows
// out and draws them at the exact density, the buffer holds those pixels
// one for one at a buffer scale of 1, and the viewport tells the
// compositor the window's size in logical pixels. At a whole scale the
// viewport is left unset.

#include "platform/paint/framebuffer.h"
#include "platform/win/metrics.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "tests/platform/wayland/wayland_host_fixture.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using WaylandFractionalScaleTest = WaylandHostTest;

// The shared-memory format with alpha, which the transparent margin needs.
constexpr std::uint32_t kArgb8888 = 0;

struct Told {
    std::uint32_t scale; // in 120ths
    int dpi;             // what the model draws at then
};

struct ScaleCase {
    const char* what;
    std::optional<Told> atOnce; // as the surface asks for its scale
    std::vector<Told> later;    // each once the window shows at the one before
};

const ScaleCase kScaleCases[] = {
    {"one and a half, told as the surface asks", Told{180, 144}, {}},
    {"one and a half, told once the window shows", std::nullopt, {{180, 144}}},
    {"one and a half, then one again", Told{180, 144}, {{120, 96}}},
};

std::string Size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// What differs between the window's latest frame and the model's pixels at
// `dpi`, as the compositor should get them; nothing when they agree.
std::string FrameFault(const RequestLog& log, const Toplevel& shown, HWND main, int dpi)
{
    if (GetDisplayDpi() != dpi)
        return "the model draws at " + std::to_string(GetDisplayDpi()) + " dpi";
    const Framebuffer* pixels = WindowSurface(main);
    const std::optional<CommittedState> frame = log.LatestFrame(shown.surface);
    if (!pixels || !frame)
        return "no frame";
    const int width = pixels->Width(), height = pixels->Height();
    // At one and a half the surface covers whole logical pixels, and the
    // buffer is that many logical pixels at the scale, rounded: a pixel
    // wider or taller than the window's where those are odd.
    int logicalWidth = width, logicalHeight = height, bufferWidth = width, bufferHeight = height;
    std::optional<std::pair<int, int>> destination;
    if (dpi == 144) {
        logicalWidth = (2 * width + 2) / 3;
        logicalHeight = (2 * height + 2) / 3;
        bufferWidth = (3 * logicalWidth + 1) / 2;
        bufferHeight = (3 * logicalHeight + 1) / 2;
        destination = std::pair{logicalWidth, logicalHeight};
    }
    const BufferContents& buffer = *frame->buffer;
    if (buffer.format != kArgb8888)
        return "a buffer of format " + std::to_string(buffer.format);
    if (buffer.width != bufferWidth || buffer.height != bufferHeight)
        return "a buffer of " + Size(buffer.width, buffer.height) + " for pixels of " + Size(width, height);
    if (frame->bufferScale != 1)
        return "a buffer scale of " + std::to_string(frame->bufferScale);
    if (frame->destination != destination)
        return "a viewport destination of " +
               (frame->destination ? Size(frame->destination->first, frame->destination->second) : "none");
    if (frame->geometry != std::vector<int>{0, 0, logicalWidth, logicalHeight})
        return "window geometry other than the logical size";
    for (int y = 0; y < bufferHeight; ++y)
        for (int x = 0; x < bufferWidth; ++x) {
            std::uint32_t expected = 0; // the margin is transparent
            if (x < width && y < height) {
                const Color c = pixels->At(x, y);
                expected = std::uint32_t{c.a} << 24 | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
            }
            if (buffer.At(x, y) != expected)
                return "the buffer's pixel at " + std::to_string(x) + "," + std::to_string(y);
        }
    return {};
}

TEST_F(WaylandFractionalScaleTest, TheBufferHoldsTheModelsPixelsAtTheExactDensityAndTheViewportTheLogicalSize)
{
    for (const ScaleCase& c : kScaleCases) {
        SCOPED_TRACE(c.what);
        CompositorOptions options;
        if (c.atOnce)
            options.preferredScale = c.atOnce->scale;
        ASSERT_NO_FATAL_FAILURE(Connect(options));
        const HWND main = OpenMainWindow();
        const std::optional<Toplevel> shown = WaitUntilShown(main);
        ASSERT_TRUE(shown);

        std::vector<Told> stages{c.atOnce.value_or(Told{120, 96})};
        stages.insert(stages.end(), c.later.begin(), c.later.end());
        for (std::size_t i = 0; i < stages.size(); ++i) {
            const int dpi = stages[i].dpi;
            SCOPED_TRACE(dpi);
            if (i > 0)
                m_compositor->PreferredScale(shown->surface, stages[i].scale);
            ASSERT_TRUE(RunUntil("the frame at " + std::to_string(dpi) + " dpi", [&](const RequestLog& log) {
                return FrameFault(log, *shown, main, dpi).empty();
            })) << FrameFault(m_compositor->Log(), *shown, main, dpi);
            // The window is laid out anew at the density: as large as one
            // made there.
            RECT client, madeThere;
            GetClientRect(main, &client);
            const HWND fresh = OpenMainWindow(false);
            GetClientRect(fresh, &madeThere);
            DestroyWindow(fresh);
            EXPECT_EQ(client, madeThere);
        }
        TearDown();
    }
}

} // namespace
