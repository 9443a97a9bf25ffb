// Knobs: linear vertical drags, wheel steps, the default click, a simple face.
#include "platform/gui/CKnob.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/CBitmap.h"
#include "platform/gui/CControlListener.h"
#include "platform/gui/CDrawContext.h"

namespace {

// Turns vertical mouse travel into a value and draws that value as an angle. A left press opens an
// edit and stores an anchor, moves compute the value from that anchor, and release closes the
// edit. Drags and wheel steps share moveTo, which clamps and tells the listener. Redraws come from
// the value differing from the one last drawn, so nothing here calls invalid.
constexpr double kPi = 3.14159265358979323846;

}  // namespace

CKnob::CKnob(const CRect& rect, CControlListener* controlListener, int32_t controlTag, CBitmap* background,
             CBitmap* handle, const CPoint& pictureOffset)
    : CControl(rect, controlListener, controlTag, background), pHandle(handle), offset(pictureOffset)
{
    if (pHandle != nullptr)
        pHandle->remember();
}

CKnob::~CKnob()
{
    if (pHandle != nullptr)
        pHandle->forget();
}

void CKnob::draw(CDrawContext* context)
{
    if (pBackground != nullptr)
        pBackground->draw(context, size, offset);
    // The middle value 0.5 gives 270 degrees, which points straight up because v grows downwards.
    const double angle = (135.0 + 270.0 * getNormalizedValue()) * kPi / 180.0;
    // The centre lies between the first and last pixel: edges 0 and 40 give 19.5, midway between 0
    // and 39.
    const double cx = (size.left + size.right - 1) / 2.0;
    const double cy = (size.top + size.bottom - 1) / 2.0;
    const double radius = std::min(size.width(), size.height()) / 2.0 - 2.0;
    const CPoint tip(static_cast<int32_t>(cx + radius * std::cos(angle)),
                     static_cast<int32_t>(cy + radius * std::sin(angle)));
    if (pHandle != nullptr) {
        const int32_t w = pHandle->getWidth();
        const int32_t h = pHandle->getHeight();
        pHandle->drawTransparent(context, CRect(tip.h - w / 2, tip.v - h / 2, tip.h - w / 2 + w, tip.v - h / 2 + h));
    } else if (radius > 0.0) {
        context->setFrameColor(colorHandle);
        context->drawLine(CPoint(static_cast<int32_t>(cx), static_cast<int32_t>(cy)), tip);
    }
    setDirty(false);
}

void CKnob::anchor(const CPoint& where, int32_t buttons)
{
    anchorV = where.v;
    anchorValue = value;
    anchorButtons = buttons;
}

// Compares after clamping, so pushing further against an end of the range does not call the
// listener.
void CKnob::moveTo(float candidate)
{
    const float before = value;
    value = candidate;
    bounceValue();
    if (value != before && listener != nullptr)
        listener->valueChanged(this);
}

CMouseEventResult CKnob::onMouseDown(const CPoint& where, int32_t buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    beginEdit();
    if (checkDefaultValue(buttons)) {
        const float before = value;
        value = defaultValue;
        if (value != before && listener != nullptr)
            listener->valueChanged(this);
        // The result below tells the caller that no release is needed, so the edit has to close
        // here.
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    anchor(where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseMoved(const CPoint& where, int32_t buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventHandled;
    // A change of modifiers re-anchors, so pressing Shift does not make the value jump.
    if (buttons != anchorButtons)
        anchor(where, buttons);
    float range = float(kKnobRange);
    if (buttons & kShift)
        range *= zoomFactor;
    // With a range of 0 .. 1, 50 pixels up add 0.25, or 0.025 with Shift at zoom factor 10.
    // Overshoot counts too: a drag 30 pixels past an end must come back 30 before the value moves.
    moveTo(anchorValue + float(anchorV - where.v) * (vmax - vmin) / range);
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp(const CPoint&, int32_t)
{
    endEdit();
    return kMouseEventHandled;
}

bool CKnob::onWheel(const CPoint&, float distance, int32_t buttons)
{
    // A NaN distance would otherwise reach bounceValue and throw the knob to its minimum.
    if (!getMouseEnabled() || !std::isfinite(distance))
        return false;
    const float step = (buttons & kShift) ? wheelInc / zoomFactor : wheelInc;
    beginEdit();
    moveTo(value + distance * step * (vmax - vmin));
    endEdit();
    return true;
}

bool CKnob::isTypeOf(const char* name) const
{
    return isName(name, "CKnob") || CControl::isTypeOf(name);
}
