// Vertical switches: the top position is the minimum, the pointer's height picks a position.
#include "platform/gui/CVerticalSwitch.h"

#include "platform/gui/CBitmap.h"
#include "platform/gui/StripLayout.h"

// Divides the control's height into equal bands and sets the value from the band under the
// pointer. A press opens an edit and runs the same code as a move, so the position changes at once
// and follows the drag until the release closes the edit.
CVerticalSwitch::CVerticalSwitch(const CRect& rect, CControlListener* controlListener,
                                 int32_t controlTag, CBitmap* background, const CPoint& pictureOffset)
    : CControl(rect, controlListener, controlTag, background),
      offset(pictureOffset),
      heightOfOneImage(rect.height()),
      positions(StripLayout::stateCount(background, rect.height()))
{
}

void CVerticalSwitch::draw(CDrawContext* context)
{
    drawValueImage(context, offset, positions, heightOfOneImage);
}

CMouseEventResult CVerticalSwitch::onMouseDown(const CPoint& where, int32_t buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    beginEdit();
    // With the left button down this returns kMouseEventHandled, which makes the container send
    // the release that ends the edit.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CVerticalSwitch::onMouseMoved(const CPoint& where, int32_t buttons)
{
    if (!(buttons & kLButton) || size.height() <= 0)
        return kMouseEventHandled;
    // Integer arithmetic: no float reaches an int, whatever the pointer does.
    int64_t position = (int64_t(where.v) - size.top) * positions / size.height();
    // A pointer dragged outside the control stays on the first or last position. With 4 positions
    // over 80 pixels, 50 pixels down gives 50 * 4 / 80 = 2, while 80 pixels down gives 4 and is
    // cut to 3.
    position = position < 0 ? 0 : (position >= positions ? positions - 1 : position);
    // Dividing by positions - 1 makes the last position reach vmax exactly; a single position
    // would divide by zero and so gives the minimum.
    const float normalized = positions > 1 ? float(position) / float(positions - 1) : 0.0f;
    if (changeValue(vmin + normalized * (vmax - vmin)))
        invalid();
    return kMouseEventHandled;
}

CMouseEventResult CVerticalSwitch::onMouseUp(const CPoint&, int32_t)
{
    endEdit();
    return kMouseEventHandled;
}

bool CVerticalSwitch::isTypeOf(const char* name) const
{
    return isName(name, "CVerticalSwitch") || CControl::isTypeOf(name);
}
