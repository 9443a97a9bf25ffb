// Toggle buttons: the press toggles, leaving the button while held restores the old state.
#include "platform/gui/CMovieButton.h"

#include "platform/gui/CControlListener.h"

// The press stores the value in entryState, and moves derive their target from that rather than
// from the current value, so repeated moves inside do not toggle again. Leaving the button
// restores the stored value. Release only closes the edit and keeps what the last move set.
CMovieButton::CMovieButton(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                           CBitmap* background, const CPoint& pictureOffset)
    : CControl(rect, controlListener, controlTag, background),
      offset(pictureOffset),
      heightOfOneImage(rect.height())
{
}

// In a range of 0 .. 1, exactly 0.5 already counts as on.
bool CMovieButton::isOn(float val) const { return val - vmin >= (vmax - vmin) * 0.5f; }

void CMovieButton::draw(CDrawContext* context)
{
    drawValueImage(context, offset, 2, heightOfOneImage);
}

CMouseEventResult CMovieButton::onMouseDown(const CPoint& where, int32_t buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    entryState = value;
    beginEdit();
    return onMouseMoved(where, buttons);
}

CMouseEventResult CMovieButton::onMouseMoved(const CPoint& where, int32_t buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventHandled;
    // Entered at 0.7, the button goes to vmin inside and back to 0.7 outside, not to vmax.
    const float target = size.pointInside(where) ? (isOn(entryState) ? vmin : vmax) : entryState;
    if (changeValue(target))
        invalid();
    return kMouseEventHandled;
}

CMouseEventResult CMovieButton::onMouseUp(const CPoint&, int32_t)
{
    endEdit();
    return kMouseEventHandled;
}

bool CMovieButton::isTypeOf(const char* name) const
{
    return isName(name, "CMovieButton") || CControl::isTypeOf(name);
}
