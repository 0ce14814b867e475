#include "platform/paint/painter.h"

#include "platform/paint/font.h"
#include "platform/paint/icon.h"

#include <algorithm>
#include <cassert>
#include <cstring>

Painter::Painter(Framebuffer& target)
    : m_target(target)
{
    // Later clips are intersections with this one, so they cannot leave the target. The target
    // must therefore keep its size while the painter is in use.
    m_states.push_back({target.Bounds(), {}});
}

void Painter::PushClip(Rect rect)
{
    const State& current = m_states.back();
    // The new clip can only shrink the current one. The origin is copied along, so PopClip also
    // undoes any Translate made since this push.
    m_states.push_back({current.clip.Intersected(rect.Translated(current.origin)), current.origin});
}

void Painter::PopClip()
{
    assert(m_states.size() > 1 && "PopClip without PushClip");
    // The base state always stays, because the other methods read m_states.back() without
    // checking.
    if (m_states.size() > 1)
        m_states.pop_back();
}

void Painter::Translate(int dx, int dy)
{
    // Only the origin moves; the clip stays on the same device pixels.
    m_states.back().origin = m_states.back().origin.Translated(dx, dy);
}

Rect Painter::ClipRect() const
{
    const State& current = m_states.back();
    return current.clip.Translated(-current.origin.x, -current.origin.y);
}

Rect Painter::ToClippedDevice(Rect rect) const
{
    const State& current = m_states.back();
    return rect.Translated(current.origin).Intersected(current.clip);
}

void Painter::FillDevice(Rect deviceRect, Color color)
{
    if (deviceRect.IsEmpty())
        return;
    // One row filled, the others copied from it: a copy of bytes goes many
    // pixels at a time.
    Color* first = m_target.Row(deviceRect.Top()) + deviceRect.Left();
    std::fill(first, first + deviceRect.width, color);
    const std::size_t rowBytes = sizeof(Color) * static_cast<std::size_t>(deviceRect.width);
    for (int y = deviceRect.Top() + 1; y < deviceRect.Bottom(); ++y)
        std::memcpy(m_target.Row(y) + deviceRect.Left(), first, rowBytes);
}

void Painter::SetPixel(Point point, Color color)
{
    FillDevice(ToClippedDevice({point.x, point.y, 1, 1}), color);
}

void Painter::FillRect(Rect rect, Color color)
{
    FillDevice(ToClippedDevice(rect), color);
}

void Painter::FillRectWithCheckerboard(Rect rect, Color first, Color second)
{
    const Rect device = ToClippedDevice(rect);
    const Point origin = Origin();
    for (int y = device.Top(); y < device.Bottom(); ++y) {
        Color* row = m_target.Row(y);
        for (int x = device.Left(); x < device.Right(); ++x)
            row[x] = ((x - origin.x + y - origin.y) & 1) == 0 ? first : second;
    }
}

void Painter::FillRectWithGradient(Rect rect, Color left, Color right)
{
    const Rect device = ToClippedDevice(rect);
    // Counted from the unclipped left edge, so repainting a part gives the same colours as
    // painting the whole: in a rectangle 101 wide, column 50 is step 50 of 100 wherever the clip
    // starts.
    const int firstColumn = rect.Left() + Origin().x;
    for (int x = device.Left(); x < device.Right(); ++x) {
        const Color color = InterpolateColors(left, right, x - firstColumn, rect.width - 1);
        for (int y = device.Top(); y < device.Bottom(); ++y)
            m_target.Set(x, y, color);
    }
}

void Painter::DrawHorizontalLine(Point start, int length, Color color)
{
    FillRect({start.x, start.y, length, 1}, color);
}

void Painter::DrawVerticalLine(Point start, int length, Color color)
{
    FillRect({start.x, start.y, 1, length}, color);
}

void Painter::DrawRect(Rect rect, Color color)
{
    if (rect.IsEmpty())
        return;
    DrawHorizontalLine(rect.TopLeft(), rect.width, color);
    DrawHorizontalLine({rect.Left(), rect.Bottom() - 1}, rect.width, color);
    DrawVerticalLine(rect.TopLeft(), rect.height, color);
    DrawVerticalLine({rect.Right() - 1, rect.Top()}, rect.height, color);
}

void Painter::InvertPixel(Point point)
{
    const Rect device = ToClippedDevice({point.x, point.y, 1, 1});
    if (device.IsEmpty())
        return;
    Color& pixel = m_target.Row(device.y)[device.x];
    // Alpha is kept, so inverting twice restores the pixel exactly.
    pixel = {static_cast<std::uint8_t>(255 - pixel.r), static_cast<std::uint8_t>(255 - pixel.g),
             static_cast<std::uint8_t>(255 - pixel.b), pixel.a};
}

void Painter::DrawFocusRect(Rect rect)
{
    if (rect.IsEmpty())
        return;
    // The pattern is anchored at the rectangle's corner, so a focus
    // rectangle looks the same wherever it is drawn.
    const auto dot = [&](int x, int y) {
        if (((x - rect.Left()) + (y - rect.Top())) % 2 == 0)
            InvertPixel({x, y});
    };
    // Inverting is its own undo, so no pixel may be visited twice.
    for (int x = rect.Left(); x < rect.Right(); ++x) {
        dot(x, rect.Top());
        // In a rectangle one pixel high, the top and bottom rows are the same row, and a second
        // visit would undo the first.
        if (rect.height > 1)
            dot(x, rect.Bottom() - 1);
    }
    // The corners were handled with the top and bottom rows, so the sides start one row in and end
    // one row early.
    for (int y = rect.Top() + 1; y < rect.Bottom() - 1; ++y) {
        dot(rect.Left(), y);
        if (rect.width > 1)
            dot(rect.Right() - 1, y);
    }
}

namespace {

// Two pixels' channels, one in each 16-bit lane, and their bytes.
using PixelPairLanes = std::uint16_t __attribute__((vector_size(16)));
using PixelPairBytes = std::uint8_t __attribute__((vector_size(8)));

// Lays a row of coverage in a colour over a row of pixels, two pixels at a
// time: the sums of MixColors, lane by lane (alpha mixed with no coverage,
// so that it stays), and its rounding, x / 255 taken as (x + 1 + x / 256)
// / 256, which is exact for every sum a mix makes (all under 2^16).
void BlendRow(Color* row, const std::uint8_t* coverage, int count, Color color)
{
    const PixelPairLanes over = {color.r, color.g, color.b, 0, color.r, color.g, color.b, 0};
    int x = 0;
    for (; x + 2 <= count; x += 2) {
        const std::uint16_t first = coverage[x], second = coverage[x + 1];
        if ((first | second) == 0)
            continue;
        PixelPairBytes bytes;
        std::memcpy(&bytes, row + x, sizeof bytes);
        const PixelPairLanes under = __builtin_convertvector(bytes, PixelPairLanes);
        const PixelPairLanes mixed = {first, first, first, 0, second, second, second, 0};
        PixelPairLanes sum = over * mixed + under * (255 - mixed) + 127;
        sum = (sum + 1 + (sum >> 8)) >> 8;
        bytes = __builtin_convertvector(sum, PixelPairBytes);
        std::memcpy(static_cast<void*>(row + x), &bytes, sizeof bytes);
    }
    if (x < count && coverage[x] != 0)
        row[x] = MixColors(row[x], color, coverage[x]);
}

} // namespace

void Painter::BlendCoverage(Point deviceTopLeft, int width, int height,
                            const std::uint8_t* coverage, Color color)
{
    const Rect area =
        Rect{deviceTopLeft.x, deviceTopLeft.y, width, height}.Intersected(m_states.back().clip);
    for (int y = area.Top(); y < area.Bottom(); ++y) {
        const std::uint8_t* source =
            coverage + (y - deviceTopLeft.y) * width + (area.Left() - deviceTopLeft.x);
        BlendRow(m_target.Row(y) + area.Left(), source, area.width, color);
    }
}

void Painter::DrawText(Point topLeft, std::string_view text, const Font& font, Color color,
                       TextFlags flags)
{
    const Point start = topLeft + Origin();
    int penX = start.x;
    const int baseline = start.y + font.Ascent();
    const Rect& clip = m_states.back().clip;
    // A line wholly above or below the clip is dropped before any glyph is looked up.
    if (start.y >= clip.Bottom() || start.y + font.LineHeight() <= clip.Top())
        return;
    ForEachShownChar(text, flags, [&](char c, bool underlined) {
        const Glyph& glyph = font.GlyphOf(c);
        // A glyph without a bitmap draws nothing, yet still moves the pen and can carry an
        // underline. With the baseline at 31 and a glyph top of 9, the bitmap starts at row 22.
        if (glyph.width > 0)
            BlendCoverage({penX + glyph.left, baseline - glyph.top}, glyph.width, glyph.height,
                          font.CoverageOf(glyph), color);
        if (underlined)
            FillDevice(
                Rect{penX, baseline + font.UnderlineOffset(), glyph.advance, 1}.Intersected(clip),
                color);
        penX += glyph.advance;
    });
}

void Painter::DrawImage(Point topLeft, const Framebuffer& image)
{
    const Point start = topLeft + Origin();
    const Rect area =
        Rect{start.x, start.y, image.Width(), image.Height()}.Intersected(m_states.back().clip);
    for (int y = area.Top(); y < area.Bottom(); ++y) {
        // Skips the columns cut off on the left, so source and target advance together from the
        // first visible pixel.
        const Color* source = image.Row(y - start.y) + (area.Left() - start.x);
        Color* row = m_target.Row(y);
        for (int x = area.Left(); x < area.Right(); ++x, ++source) {
            if (source->a == 255)
                row[x] = *source;
            else if (source->a != 0)
                row[x] = MixColors(row[x], *source, source->a);
        }
    }
}

void Painter::DrawIcon(Point topLeft, const Icon& icon)
{
    DrawImage(topLeft, icon.Pixels());
}

void Painter::Blit(Point topLeft, const Framebuffer& source, Rect sourceRect)
{
    sourceRect = sourceRect.Intersected(source.Bounds());
    const Point start = topLeft + Origin();
    const Rect area = Rect{start.x, start.y, sourceRect.width, sourceRect.height}.Intersected(
        m_states.back().clip);
    for (int y = area.Top(); y < area.Bottom(); ++y) {
        // Pixels are copied as they are, alpha included, with no blending as in DrawImage. An
        // empty intersection has height 0, so the loop does not run.
        const Color* from = source.Row(sourceRect.Top() + y - start.y) + sourceRect.Left() +
                            (area.Left() - start.x);
        std::copy(from, from + area.width, m_target.Row(y) + area.Left());
    }
}
