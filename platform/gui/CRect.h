// An integer rectangle: left and top inside, right and bottom one past the last pixel.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/gui/CPoint.h"

// Holds the integer rectangle arithmetic that views use for placement, clipping and hit tests. The
// mutators change the rectangle in place and return it, so calls can be chained. The constructors
// and the moving and sizing calls accept crossed edges; isEmpty counts those as empty and
// normalize swaps them back.
struct CRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
    constexpr CRect(const CPoint& origin, const CPoint& extent)
        : left(origin.h), top(origin.v), right(origin.h + extent.h), bottom(origin.v + extent.v) {}

    constexpr int32_t width() const { return right - left; }
    constexpr int32_t height() const { return bottom - top; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }

    CRect& offset(int32_t dx, int32_t dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    CRect& moveTo(int32_t x, int32_t y) { return offset(x - left, y - top); }
    // Moves each edge inwards, so negative amounts grow the rectangle. Nothing stops the edges
    // crossing: a width of 10 inset by 6 ends at -2, which isEmpty reports as empty.
    CRect& inset(int32_t dx, int32_t dy)
    {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }
    CRect& setWidth(int32_t w)
    {
        right = left + w;
        return *this;
    }
    CRect& setHeight(int32_t h)
    {
        bottom = top + h;
        return *this;
    }
    // Left <= right and top <= bottom.
    CRect& normalize()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
        return *this;
    }
    // Shrinks this rectangle to its intersection with other (empty when they do not meet).
    CRect& bound(const CRect& other)
    {
        left = std::max(left, other.left);
        top = std::max(top, other.top);
        // Uses the left edge already raised above, so right never falls below it. Bounding 0..10
        // by 20..30 gives left 20 and right max(20, 10) = 20, a width of zero.
        right = std::max(left, std::min(right, other.right));
        bottom = std::max(top, std::min(bottom, other.bottom));
        return *this;
    }
    // Grows this rectangle to hold other as well; an empty rectangle adds nothing.
    CRect& unite(const CRect& other)
    {
        if (other.isEmpty())
            return *this;
        // Taking other whole keeps the empty rectangle's own corner, often 0,0, from stretching
        // the result.
        if (isEmpty())
            return *this = other;
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
        return *this;
    }
    constexpr bool pointInside(const CPoint& p) const
    {
        return p.h >= left && p.h < right && p.v >= top && p.v < bottom;
    }
    // Strict comparisons: 0..10 and 10..20 share an edge but no pixel, so they do not overlap.
    constexpr bool rectOverlap(const CRect& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    // True when other lies within this rectangle; equal edges count as inside.
    constexpr bool rectInside(const CRect& other) const
    {
        return other.left >= left && other.right <= right && other.top >= top && other.bottom <= bottom;
    }
    constexpr CPoint getTopLeft() const { return CPoint(left, top); }
    constexpr bool operator==(const CRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    constexpr bool operator!=(const CRect& o) const { return !(*this == o); }
};
