// The bar slider: bar geometry, drawing, the press-then-relative drag and the wheel.
#include "controls/CBMVSlider.h"

#include <algorithm>
#include <cmath>

#include "controls/PixelTruncation.h"
#include "platform/gui/CControlListener.h"
#include "platform/gui/CDrawContext.h"

using bmcontrols::truncatePixel;

namespace {

constexpr int32_t kMaxOutlineWidth = 64;

// (pos - low - 1) / (high - low - 2): the first and last inner pixels map to 0 and 1; a box
// with no inner travel gives 0.
float insideFraction(int32_t pos, int32_t low, int32_t high)
{
    // Each operand becomes a float before the subtraction, so extreme coordinates cannot overflow
    // an integer. With low 10 and high 112 the span is 100: position 11 gives 0, 61 gives 0.5 and
    // 111 gives 1.
    const float span = static_cast<float>(high) - static_cast<float>(low) - 2.0f;
    // A box two pixels long or shorter stops here, before the division by a zero or negative span.
    if (!(span > 0.0f))
        return 0.0f;
    // Not clamped: positions beyond the box come out below 0 or above 1, and valueAtPoint clamps
    // them after any flip.
    return (static_cast<float>(pos) - static_cast<float>(low) - 1.0f) / span;
}

}  // namespace

// width and height are copies of the view's size that the bar, drag and drawing code read, so
// setViewSize has to refresh them.
CBMVSlider::CBMVSlider(const CRect& viewSize, CBMControlListener* sliderListener, int32_t sliderTag,
                       const CColor& outline, const CColor& bar, const CColor& background, int32_t layout)
    : CControl(viewSize, sliderListener, sliderTag),
      outlineColor(outline),
      barColor(bar),
      backgroundColor(background),
      width(viewSize.width()),
      height(viewSize.height()),
      style(layout)
{
}

void CBMVSlider::setOutlineWidth(int32_t newWidth, bool redraw)
{
    // Bounded so that the clip grown by it stays a sane rectangle.
    outlineWidth = std::clamp(newWidth, 1, kMaxOutlineWidth);
    if (redraw)
        setDirty(true);
}

void CBMVSlider::setFineFactor(float factor)
{
    // An infinite or NaN factor would spread through the drag delta into the value itself.
    if (std::isfinite(factor))
        fineFactor = factor;
}

void CBMVSlider::getBarRect(CRect& rect) const
{
    // Starts from the box without its last column and row. The helpers then move only the edges
    // along the value axis, so the other axis keeps this extent.
    rect = CRect(size.left, size.top, size.left + width - 1, size.top + height - 1);
    // A value outside the range (set from outside) is shown at the nearer end.
    const float shown = bmcontrols::unitClamp(value);
    if ((style & kHorizontal) != 0)
        horizontalBar(rect, shown);
    else
        verticalBar(rect, shown);
}

void CBMVSlider::horizontalBar(CRect& bar, float shown) const
{
    // At width 101 a value of 0.25 lies 25 pixels along, and a value of 1 lies 100 along, which is
    // the right edge getBarRect started with.
    const int32_t x = truncatePixel(static_cast<float>(width - 1) * shown);
    // A centred bar takes this branch too, so that bar.right holds the value point for the
    // comparison with the centre below.
    if ((style & (kFromLeft | kFromCentre)) != 0)
        bar.right = size.left + x;
    else
        bar.left = size.left + width - 1 - x;
    if ((style & kFromCentre) == 0)
        return;
    const int32_t centre = (size.left + size.right) / 2;
    // Keeps left at or before right on both sides of the centre. For a box from 0 to 101 the
    // centre is 50: value 0.75 gives a bar from 50 to 75, value 0.25 one from 25 to 50.
    if (centre < bar.right) {
        bar.left = centre;
    } else {
        // The value point has to be copied out of bar.right before the centre overwrites it.
        bar.left = bar.right;
        bar.right = centre;
    }
    // On an odd width the centre value meets the centre itself: keep a one-pixel mark.
    if (bar.left == bar.right)
        ++bar.right;
}

void CBMVSlider::verticalBar(CRect& bar, float shown) const
{
    const int32_t y = truncatePixel(static_cast<float>(height - 1) * shown);
    const bool fromBottom = (style & kFromBottom) != 0;
    if (fromBottom)
        bar.top = size.top + height - 1 - y;
    else
        bar.bottom = size.top + y;
    if ((style & kFromCentre) != 0) {
        const int32_t centre = (size.top + size.bottom) / 2;
        // Either bar.top or bar.bottom holds the value point, depending on the growth direction.
        // Each branch puts the centre on the opposite edge and swaps the two when the point lies
        // on the other side.
        if (fromBottom) {
            if (bar.top < centre) {
                bar.bottom = centre;
            } else {
                bar.bottom = bar.top;
                bar.top = centre;
            }
        } else if (centre >= bar.bottom) {
            bar.top = bar.bottom;
            bar.bottom = centre;
        } else {
            bar.top = centre;
        }
    }
    // Reached without kFromCentre as well, so a vertical bar of no height still gets one row; the
    // horizontal case returns before its own check.
    if (bar.top == bar.bottom)
        ++bar.bottom;
}

float CBMVSlider::valueAtPoint(int32_t x, int32_t y) const
{
    float fraction = 0.0f;
    if ((style & kHorizontal) != 0) {
        fraction = insideFraction(x, size.left, size.right);
        // kFromLeft only picks the edge the bar grows from; which end means 1 is decided by this
        // bit alone.
        if ((style & kInvertHorizontal) != 0)
            fraction = 1.0f - fraction;
    } else {
        fraction = insideFraction(y, size.top, size.bottom);
        if ((style & kFromBottom) != 0)
            fraction = 1.0f - fraction;
    }
    return bmcontrols::unitClamp(fraction);
}

float CBMVSlider::dragDelta(int32_t x, int32_t y, int32_t x0, int32_t y0) const
{
    // Measured in box lengths: at width 200, moving 50 pixels right gives 0.25. A box without
    // length gives 0 instead of dividing by zero.
    if ((style & kHorizontal) != 0)
        return width > 0 ? (static_cast<float>(x) - static_cast<float>(x0)) / static_cast<float>(width) : 0.0f;
    return height > 0 ? (static_cast<float>(y0) - static_cast<float>(y)) / static_cast<float>(height) : 0.0f;
}

void CBMVSlider::draw(CDrawContext* context)
{
    if (context == nullptr)
        return;
    const CDrawContext::SavedState saved(*context);
    CRect clip(size);
    // A wide pen on the box's edge reaches outside the view, so the clip grows by the full pen
    // width on every side.
    clip.inset(-outlineWidth, -outlineWidth);
    context->setClipRect(clip);
    context->setDrawMode(kAntialias);
    context->setLineWidth(outlineWidth);

    const CRect box(size.left, size.top, size.left + width, size.top + height);
    // Painted back to front: background, bar, then the outline, so that the bar cannot cover the
    // frame.
    context->setFillColor(backgroundColor);
    context->drawRect(box, kDrawFilled);
    CRect bar;
    getBarRect(bar);
    context->setFillColor(barColor);
    context->drawRect(bar, kDrawFilled);
    // A stroked box lights its outer pixels: columns left and left + width - 1.
    context->setFrameColor(outlineColor);
    context->drawRect(box, kDrawStroked);
    setDirty(false);
}

CMouseEventResult CBMVSlider::onMouseDown(const CPoint& where, int32_t buttons)
{
    if ((buttons & kLButton) == 0)
        return kMouseEventNotHandled;
    // A release that never came closes its edit here, so edits stay paired.
    if (dragging)
        endEdit();
    // Opened before the value moves, so that the listener hears of the jump or reset inside the
    // edit.
    beginEdit();
    // A reset is a complete edit of its own: it closes at once, and the result asks for no move or
    // release that could close it.
    if (checkDefaultValue(buttons)) {
        resetToDefault();
        endEdit();
        dragging = false;
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // Has to be set before the onMouseMoved call below, which ignores moves while no press is
    // open.
    dragging = true;
    // Jump first, anchor second: the anchor then records the value the jump really reached after
    // clamping.
    moveValueTo(valueAtPoint(where.h, where.v));
    anchorDrag(where, buttons);
    return onMouseMoved(where, buttons);
}

CMouseEventResult CBMVSlider::onMouseMoved(const CPoint& where, int32_t buttons)
{
    if ((buttons & kLButton) == 0 || !dragging)
        return kMouseEventHandled;
    // Pressing or releasing a modifier mid-drag starts afresh here, so the bar does not jump.
    if (buttons != dragButtons)
        anchorDrag(where, buttons);
    // Measured from the anchor and not from the last event, so rounding does not add up. Movement
    // past an end has to be retraced before the value leaves that end.
    float delta = dragDelta(where.h, where.v, dragStartX, dragStartY);
    // With the initial factor of 0.2, half a box length changes the value by 0.1 instead of 0.5.
    if ((buttons & kShift) != 0)
        delta *= fineFactor;
    moveValueTo(dragStartValue + delta);
    return kMouseEventHandled;
}

CMouseEventResult CBMVSlider::onMouseUp(const CPoint&, int32_t)
{
    if (dragging) {
        // Cleared before endEdit, so that a call back into the slider from there finds no open
        // press to end again.
        dragging = false;
        endEdit();
    }
    return kMouseEventHandled;
}

bool CBMVSlider::onWheel(const CPoint&, float distance, int32_t buttons)
{
    if (!getMouseEnabled())
        return false;
    // Consumed without effect; a step that is not finite would ruin the value.
    if (!std::isfinite(distance))
        return true;
    float step = distance * wheelInc;
    if ((buttons & kShift) != 0)
        step *= 0.1f;
    const float before = value;
    setValue(value + step);
    bounceValue();
    // Compared after bounceValue, so turning the wheel further at an end of the range opens no
    // edit and sends nothing.
    if (value != before && listener != nullptr) {
        beginEdit();
        listener->valueChanged(this);
        endEdit();
    }
    return true;
}

bool CBMVSlider::isTypeOf(const char* name) const
{
    return isName(name, "CBMVSlider") || CControl::isTypeOf(name);
}

void CBMVSlider::setViewSize(const CRect& rect, bool invalidate)
{
    // The base call comes first because the copies below are read from the size it updates.
    CControl::setViewSize(rect, invalidate);
    width = size.width();
    height = size.height();
}

bool CBMVSlider::removed(CViewContainer* parent)
{
    if (dragging) {
        dragging = false;
        endEdit();
    }
    return CControl::removed(parent);
}

void CBMVSlider::anchorDrag(const CPoint& where, int32_t buttons)
{
    dragStartValue = value;
    dragStartX = where.h;
    dragStartY = where.v;
    // The whole mask is kept, modifiers included, because onMouseMoved compares it to notice a
    // modifier change.
    dragButtons = buttons;
}

void CBMVSlider::moveValueTo(float candidate)
{
    const float before = value;
    // A pointer that has not moved the value ends here, without notifying or redrawing.
    if (candidate == before)
        return;
    setValue(candidate);
    bounceValue();
    // Compared with the value before, not with the last drawn one: a value that returns to
    // what is on screen before the next redraw must still reach the listener.
    if (value == before)
        return;
    if (listener != nullptr)
        listener->valueChanged(this);
    invalid();
}

void CBMVSlider::resetToDefault()
{
    // Unlike moveValueTo, this notifies the listener even when the value already was the default.
    setValue(defaultValue);
    bounceValue();
    if (listener != nullptr)
        listener->valueChanged(this);
    invalid();
}
