/*
 * Plain value types for pixel positions, sizes and rectangles, whose operations return new values
 * and leave the original alone. Rectangles are stored as a corner and a size, with right and
 * bottom edges derived on demand. Nothing normalises a negative size, so code that walks a
 * rectangle relies on IsEmpty or on the result of Intersected.
 */
#pragma once

#include <algorithm>

// Integer pixel geometry. A Rect covers the pixels from (x, y) up to but not
// including (Right(), Bottom()), so adjacent rectangles share no pixel.

struct Point {
    int x = 0;
    int y = 0;

    constexpr Point Translated(int dx, int dy) const { return {x + dx, y + dy}; }
    constexpr Point operator+(Point other) const { return {x + other.x, y + other.y}; }
    constexpr Point operator-(Point other) const { return {x - other.x, y - other.y}; }
    constexpr bool operator==(const Point&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;

    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    static constexpr Rect FromEdges(int left, int top, int right, int bottom)
    {
        return {left, top, right - left, bottom - top};
    }

    constexpr int Left() const { return x; }
    constexpr int Top() const { return y; }
    constexpr int Right() const { return x + width; }
    constexpr int Bottom() const { return y + height; }
    constexpr Point TopLeft() const { return {x, y}; }
    constexpr Size GetSize() const { return {width, height}; }
    // Negative sizes count as empty too, since Deflated and FromEdges can produce them.
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }

    constexpr bool Contains(Point p) const
    {
        return p.x >= x && p.x < Right() && p.y >= y && p.y < Bottom();
    }

    constexpr Rect Translated(int dx, int dy) const { return {x + dx, y + dy, width, height}; }
    constexpr Rect Translated(Point offset) const { return Translated(offset.x, offset.y); }

    // Moves every edge inwards by the given amount (outwards when negative).
    constexpr Rect Deflated(int amount) const { return Deflated(amount, amount); }
    constexpr Rect Deflated(int dx, int dy) const
    {
        // Each side moves, so the size shrinks by twice the amount: {10, 10, 20, 8} deflated by 5
        // becomes {15, 15, 10, -2}, which IsEmpty reports as empty.
        return {x + dx, y + dy, width - 2 * dx, height - 2 * dy};
    }

    constexpr Rect Intersected(const Rect& other) const
    {
        const int left = std::max(x, other.x);
        const int top = std::max(y, other.y);
        const int right = std::min(Right(), other.Right());
        const int bottom = std::min(Bottom(), other.Bottom());
        // Rectangles that are apart or merely touch give size zero, never a negative one: spans
        // 0-10 and 15-20 give left 15 and right 10, hence width 0.
        if (right <= left || bottom <= top)
            return {left, top, 0, 0};
        return FromEdges(left, top, right, bottom);
    }

    constexpr bool operator==(const Rect&) const = default;
};
