// Kick buttons: pressed image while the pointer holds it down inside.
#include "platform/gui/CKickButton.h"

#include "platform/gui/CBitmap.h"

CKickButton::CKickButton(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                         CBitmap* background, const CPoint& pictureOffset)
    : CControl(rect, controlListener, controlTag, background),
      offset(pictureOffset),
      heightOfOneImage(rect.height())
{
}

void CKickButton::draw(CDrawContext* context)
{
    if (pBackground != nullptr) {
        const int32_t state = getNormalizedValue() >= 0.5f ? 1 : 0;
        pBackground->draw(context, size, CPoint(offset.h, offset.v + state * heightOfOneImage));
    }
    setDirty(false);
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
    if (changeValue(vmin))
        invalid();
    endEdit();
    return kMouseEventHandled;
}

bool CKickButton::isTypeOf(const char* name) const
{
    return isName(name, "CKickButton") || CControl::isTypeOf(name);
}
