// A handle of a multi-handle pad: its position values, the tags they carry, and its box.
#pragma once

#include <cstdint>

#include "platform/gui/CRect.h"

class CDrawContext;

class CSliderHandle {
public:
    enum MoveFlags : int32_t { kMovesX = 1, kMovesY = 2 };

    // A tag of -1 binds nothing.
    CSliderHandle(int32_t xTag, int32_t yTag, int32_t pressedTag);
    virtual ~CSliderHandle();
    CSliderHandle(const CSliderHandle&) = delete;
    CSliderHandle& operator=(const CSliderHandle&) = delete;

    // Editor thread: paints the handle into rect (its place on the pad).
    virtual void draw(CDrawContext* context, const CRect& rect) = 0;
    // Values are held in 0 .. 1; NaN is ignored.
    virtual void setX(float value);
    virtual void setYInv(float value);
    virtual void setPressed(float value);
    // Stores value under the first of x, y (as 1 - value) or pressed that carries tag; true
    // only when the stored number changed. Negative tags match nothing.
    virtual bool setValue(float value, int32_t tag);
    // x, the vertical value (1 at the top) or pressed for tag; 0 for any other tag.
    virtual float getValue(int32_t tag) const;
    // The handle's own box, its origin at the handle's top-left corner.
    virtual const CRect& getBounds() const { return bounds; }
    virtual int32_t width() const { return bounds.right - bounds.left; }
    virtual int32_t height() const { return bounds.bottom - bounds.top; }
    virtual void setMoveFlags(int32_t flags) { moveFlags = flags; }

    float getX() const { return x; }
    float getYInv() const { return yInv; }
    float getPressed() const { return pressed; }
    int32_t getXTag() const { return xTag; }
    int32_t getYTag() const { return yTag; }
    int32_t getPressedTag() const { return pressedTag; }
    bool movesX() const { return (moveFlags & kMovesX) != 0; }
    bool movesY() const { return (moveFlags & kMovesY) != 0; }
    // Whether the handle carries tag as its x, y or pressed tag (never for a negative tag).
    bool carriesTag(int32_t tag) const;

protected:
    // Stores value (clamped into 0 .. 1, NaN ignored) in field; true if the number changed.
    static bool storeUnit(float& field, float value);

    float x = 0.0f;
    float yInv = 0.0f;
    float pressed = 0.0f;
    int32_t xTag;
    int32_t yTag;
    int32_t pressedTag;
    int32_t moveFlags = kMovesX | kMovesY;
    CRect bounds;
};
