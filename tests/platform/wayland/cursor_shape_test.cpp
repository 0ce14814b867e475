// The pointer's shapes on a compositor that draws them: named with the
// serial of the pointer's latest entry, which the compositor checks, and
// never drawn from a cursor theme of the program's own.

#include "platform/win/metrics.h"
#include "platform/win/window.h"
#include "tests/platform/wayland/wayland_host_fixture.h"

#include <functional>

namespace {

using WaylandCursorShapeTest = WaylandHostTest;

// The shapes as the compositor knows them.
constexpr std::int64_t kDefault = 1, kText = 9, kEwResize = 26, kNsResize = 27, kNeswResize = 28, kNwseResize = 29;

struct Spot {
    const char* what;
    std::function<POINT(HWND main, SIZE window)> at; // on the surface, in device pixels
    std::int64_t shape;
};

// One after another, each of another shape than the one before.
const Spot kSpots[] = {
    {"the edit box", [](HWND main, SIZE) { return OnSurface(EditBox(main), {8, 4}); },
     kText},
    {"the right edge", [](HWND, SIZE w) { return POINT{w.cx - 1, w.cy / 2}; }, kEwResize},
    {"the bottom right corner", [](HWND, SIZE w) { return POINT{w.cx - 1, w.cy - 1}; }, kNwseResize},
    {"the bottom edge", [](HWND, SIZE w) { return POINT{w.cx / 2, w.cy - 1}; }, kNsResize},
    {"the top right corner", [](HWND, SIZE w) { return POINT{w.cx - 1, 0}; }, kNeswResize},
    {"the left edge", [](HWND, SIZE w) { return POINT{0, w.cy / 2}; }, kEwResize},
    {"the client area beside the controls",
     [](HWND main, SIZE) {
         RECT client;
         GetClientRect(main, &client);
         return OnSurface(main, {2, client.bottom - 3});
     },
     kDefault},
    {"the edit box again",
     [](HWND main, SIZE) { return OnSurface(EditBox(main), {20, 6}); }, kText},
};

// The latest shape named, and the serial it was named with.
std::optional<std::pair<std::int64_t, std::int64_t>> LatestShape(const RequestLog& log)
{
    const std::vector<const Request*> shapes = log.Of("wp_cursor_shape_device_v1", "set_shape");
    if (shapes.empty())
        return std::nullopt;
    return std::pair{shapes.back()->args.at(1).number, shapes.back()->args.at(0).number};
}

TEST_F(WaylandCursorShapeTest, ThePointerTakesTheShapeOfWhatItIsOverNamedWithItsEntrysSerial)
{
    // In 120ths: whole pixels, and one and a half device pixels a logical one.
    for (const std::uint32_t scale : {120u, 180u}) {
        SCOPED_TRACE(scale);
        ASSERT_NO_FATAL_FAILURE(Connect({.preferredScale = scale}));
        const HWND main = OpenMainWindow();
        const std::optional<Toplevel> shown = WaitUntilShown(main);
        ASSERT_TRUE(shown);
        ASSERT_TRUE(RunUntil("the display's density", [&](const RequestLog&) {
            return GetDisplayDpi() == static_cast<int>(96 * scale / 120);
        }));
        RECT r;
        GetWindowRect(main, &r);
        const SIZE window{r.Width(), r.Height()};
        // The centre of a device pixel, in the surface's logical pixels.
        const auto logical = [scale](int device) { return (device + 0.5) * 120 / scale; };

        std::uint32_t serial = 0;
        for (const Spot& spot : kSpots) {
            SCOPED_TRACE(spot.what);
            const POINT at = spot.at(main, window);
            if (!serial)
                serial = m_compositor->PointerEnter(shown->surface, logical(at.x), logical(at.y));
            else
                m_compositor->PointerMotion(logical(at.x), logical(at.y));
            ASSERT_NE(serial, 0u);
            ASSERT_TRUE(RunUntil("the shape named", [&](const RequestLog& log) {
                return LatestShape(log) == std::pair<std::int64_t, std::int64_t>{spot.shape, serial};
            })) << "last named: " << LatestShape(m_compositor->Log()).value_or(std::pair{0, 0}).first;
        }

        // Out and in again: the shape is named anew, with the new serial.
        m_compositor->PointerLeave(shown->surface);
        const POINT edit = OnSurface(EditBox(main), {8, 4});
        const std::uint32_t again = m_compositor->PointerEnter(shown->surface, logical(edit.x), logical(edit.y));
        ASSERT_NE(again, serial);
        ASSERT_TRUE(RunUntil("the shape named after the pointer came back", [&](const RequestLog& log) {
            return LatestShape(log) == std::pair<std::int64_t, std::int64_t>{kText, again};
        }));

        const RequestLog log = m_compositor->Log();
        const std::vector<const Request*> devices = log.Of("wp_cursor_shape_manager_v1", "get_pointer");
        ASSERT_EQ(devices.size(), 1u);
        EXPECT_EQ(devices[0]->args.at(1).object, log.Of("wl_seat", "get_pointer").front()->args.at(0).object);
        EXPECT_TRUE(log.Of("wl_pointer", "set_cursor").empty()) << "a cursor surface of the program's own";
        TearDown();
    }
}

TEST_F(WaylandCursorShapeTest, APointerDrawnByTheProgramIsDrawnAgainWhenTheScaleChanges)
{
    // No shapes to name: the pointer is the cursor theme's (or the built-in
    // one's), drawn at the window's whole scale.
    ASSERT_NO_FATAL_FAILURE(Connect({.preferredScale = 120, .cursorShapes = false}));
    const HWND main = OpenMainWindow();
    const std::optional<Toplevel> shown = WaitUntilShown(main);
    ASSERT_TRUE(shown);
    const POINT edit = OnSurface(EditBox(main), {8, 4});
    const std::uint32_t serial = m_compositor->PointerEnter(shown->surface, edit.x + 0.5, edit.y + 0.5);
    ObjectRef cursor;
    ASSERT_TRUE(RunUntil("a cursor surface", [&](const RequestLog& log) {
        const std::vector<const Request*> set = log.Of("wl_pointer", "set_cursor");
        if (set.empty())
            return false;
        EXPECT_EQ(set.back()->args.at(0).number, serial);
        cursor = set.back()->args.at(1).object;
        return static_cast<bool>(cursor);
    }));
    ASSERT_TRUE(RunUntil("the pointer drawn at scale 1", [&](const RequestLog& log) {
        const std::optional<CommittedState> frame = log.LatestFrame(cursor);
        return frame && frame->bufferScale == 1;
    }));

    // The window moves to an output of twice the density, the pointer
    // still over it: the pointer is drawn again, sharp, at scale 2.
    m_compositor->PreferredScale(shown->surface, 240);
    ASSERT_TRUE(RunUntil("the pointer drawn at scale 2", [&](const RequestLog& log) {
        const std::optional<CommittedState> frame = log.LatestFrame(cursor);
        return frame && frame->bufferScale == 2;
    }));
}

} // namespace
