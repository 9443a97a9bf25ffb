// Kick buttons: pressed image while the pointer holds it down inside.
#include "platform/gui/CKickButton.h"

// A press opens an edit and hands over to onMouseMoved, which chooses vmax or vmin by whether the
// pointer is inside. Dragging out and back therefore switches the value while the edit stays open.
// Release returns to vmin and closes the edit.
CKickButton::CKickButton(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                         CBitmap* background, const CPoint& pictureOffset)
    : CControl(rect, controlListener, controlTag, background),
      offset(pictureOffset),
      heightOfOneImage(rect.height())
{
}

void CKickButton::draw(CDrawContext* context)
{
    drawValueImage(context, offset, 2, heightOfOneImage);
}

CMouseEventResult CKickButton::onMouseDown(const CPoint& where, int32_t buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    beginEdit();
    return onMouseMoved(where, buttons);
}

CMouseEventResult CKickButton::onMouseMoved(const CPoint& where, int32_t buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventHandled;
    if (changeValue(size.pointInside(where) ? vmax : vmin))
        invalid();
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseUp(const CPoint&, int32_t)
{
    // Comes before endEdit so the listener hears the minimum within the gesture; after a drag
    // outside the value is already there.
    if (changeValue(vmin))
        invalid();
    endEdit();
    return kMouseEventHandled;
}

bool CKickButton::isTypeOf(const char* name) const
{
    return isName(name, "CKickButton") || CControl::isTypeOf(name);
}
