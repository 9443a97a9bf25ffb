// Vertical sliders: value to handle position and back, and the drag gestures.
#include "platform/gui/CVerticalSlider.h"

#include <cmath>

#include "platform/gui/CBitmap.h"
#include "platform/gui/CControlListener.h"

// Maps a value to the handle's pixel position and back, and turns presses, drags and wheel turns
// into value changes. Drawing and hit testing both use getHandleRect, so the picture and the grab
// area agree. A press opens an edit and stores an anchor, moves compute the value from that
// anchor, and the release closes the edit.
CVerticalSlider::CVerticalSlider(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                                 const CPoint& handleOffset, int32_t range, CBitmap* handle,
                                 CBitmap* background, const CPoint& pictureOffset, int32_t sliderStyle)
    : CControl(rect, controlListener, controlTag, background),
      pHandle(handle),
      offset(pictureOffset),
      offsetHandle(handleOffset),
      rangeHandle(range),
      style(sliderStyle)
{
    // Holds a reference for the slider's lifetime; the destructor gives it back.
    if (pHandle != nullptr)
        pHandle->remember();
}

CVerticalSlider::~CVerticalSlider()
{
    if (pHandle != nullptr)
        pHandle->forget();
}

// Pixels the handle's top edge can move: a range of 100 with a handle 20 high gives 80. A handle
// taller than the range gives 0, which callers must check before dividing.
int32_t CVerticalSlider::handleTravel() const
{
    const int32_t handleHeight = pHandle != nullptr ? pHandle->getHeight() : 0;
    const int32_t travel = rangeHandle - handleHeight;
    return travel > 0 ? travel : 0;
}

CRect CVerticalSlider::getHandleRect() const
{
    const float normalized = getNormalizedValue();
    // Pixels grow downwards, so without kTop the value is mirrored. With a travel of 80, a
    // normalized value of 0.25 puts the handle 60 pixels down, or 20 with kTop.
    const float fromTop = (style & kTop) ? normalized : 1.0f - normalized;
    // fromTop lies in 0 .. 1, so the product fits an int.
    const int32_t top = size.top + offsetHandle.v + static_cast<int32_t>(fromTop * float(handleTravel()));
    const int32_t left = size.left + offsetHandle.h;
    const int32_t width = pHandle != nullptr ? pHandle->getWidth() : size.width();
    const int32_t height = pHandle != nullptr ? pHandle->getHeight() : 0;
    return CRect(left, top, left + width, top + height);
}

void CVerticalSlider::draw(CDrawContext* context)
{
    if (pBackground != nullptr)
        pBackground->draw(context, size, offset);
    if (pHandle != nullptr)
        pHandle->drawTransparent(context, getHandleRect());
    setDirty(false);
}

// Inverse of getHandleRect's vertical mapping. The result is not limited to 0 .. 1: a pointer
// beyond the range gives a value outside it.
float CVerticalSlider::normalizedFromHandleTop(int32_t handleTop) const
{
    const int32_t travel = handleTravel();
    if (travel <= 0)
        return 0.0f;
    const float fromTop = float(handleTop - size.top - offsetHandle.v) / float(travel);
    return (style & kTop) ? fromTop : 1.0f - fromTop;
}

void CVerticalSlider::anchor(const CPoint& where, int32_t buttons)
{
    anchorV = where.v;
    anchorValue = value;
    anchorButtons = buttons;
}

CMouseEventResult CVerticalSlider::onMouseDown(const CPoint& where, int32_t buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    beginEdit();
    if (checkDefaultValue(buttons)) {
        if (changeValue(defaultValue))
            invalid();
        // The edit closes here because this result tells the container not to send a release, so
        // onMouseUp would not run.
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    const CRect handle = getHandleRect();
    if (!handle.pointInside(where)) {
        const int32_t handleTop = where.v - handle.height() / 2;
        if (changeValue(vmin + normalizedFromHandleTop(handleTop) * (vmax - vmin)))
            invalid();
    }
    // Anchored after any jump, so the drag starts from the value the press produced.
    anchor(where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult CVerticalSlider::onMouseMoved(const CPoint& where, int32_t buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventHandled;
    // Pressing or releasing Shift in mid-drag starts a new anchor. Otherwise the whole distance
    // would be rescaled at once and the handle would leap.
    if (buttons != anchorButtons)
        anchor(where, buttons);
    const int32_t travel = handleTravel();
    if (travel <= 0)
        return kMouseEventHandled;
    // Measured from the anchor, not the previous move, so rounding does not build up. With a
    // travel of 80, moving up 20 pixels gives -0.25, turned to +0.25 without kTop and to 0.025
    // with Shift at the default zoomFactor.
    float delta = float(where.v - anchorV) / float(travel);
    if (!(style & kTop))
        delta = -delta;
    if (buttons & kShift)
        delta /= zoomFactor;
    if (changeValue(anchorValue + delta * (vmax - vmin)))
        invalid();
    return kMouseEventHandled;
}

CMouseEventResult CVerticalSlider::onMouseUp(const CPoint&, int32_t)
{
    endEdit();
    return kMouseEventHandled;
}

bool CVerticalSlider::onWheel(const CPoint&, float distance, int32_t buttons)
{
    if (!getMouseEnabled() || !std::isfinite(distance))
        return false;
    const float step = (buttons & kShift) ? wheelInc / zoomFactor : wheelInc;
    const float target = boundedValue(value + distance * step * (vmax - vmin));
    // The target is bounded first, so turning the wheel further at either end opens no empty edit;
    // the event still counts as used.
    if (target != value) {
        beginEdit();
        if (changeValue(target))
            invalid();
        endEdit();
    }
    return true;
}

bool CVerticalSlider::isTypeOf(const char* name) const
{
    return isName(name, "CVerticalSlider") || CControl::isTypeOf(name);
}
