// The splash picture: while shown the view covers the picture and is the frame's modal view.
#include "platform/gui/CSplashScreen.h"

#include "platform/gui/CBitmap.h"
#include "platform/gui/CControlListener.h"
#include "platform/gui/CFrame.h"

// Toggles a picture on left clicks by swapping the view's rectangle between the click area and the
// larger display area. splash saves the current rectangle and becomes modal; unSplash undoes both,
// and the shown flag keeps each from running twice in a row.
CSplashScreen::CSplashScreen(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                             CBitmap* background, const CRect& displayRect, const CPoint& pictureOffset)
    : CControl(rect, controlListener, controlTag, background),
      toDisplay(displayRect),
      keepSize(rect),
      offset(pictureOffset)
{
}

void CSplashScreen::draw(CDrawContext* context)
{
    if (shown && pBackground != nullptr)
        pBackground->draw(context, toDisplay, offset);
    setDirty(false);
}

void CSplashScreen::splash()
{
    if (shown)
        return;
    shown = true;
    value = vmax;
    // Must be saved before setViewSize overwrites size. Without the early return above, a second
    // call would store toDisplay here and lose the click area.
    keepSize = size;
    setViewSize(toDisplay);
    if (CFrame* frame = getFrame())
        frame->setModalView(this);
}

void CSplashScreen::unSplash()
{
    if (!shown)
        return;
    shown = false;
    value = vmin;
    // Gives up the modal role only if this view still holds it, so another view's is left alone.
    if (CFrame* frame = getFrame(); frame != nullptr && frame->getModalView() == this)
        frame->setModalView(nullptr);
    setViewSize(keepSize);
}

CMouseEventResult CSplashScreen::onMouseDown(const CPoint&, int32_t buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    if (shown)
        unSplash();
    else
        splash();
    // Told after the switch, so the listener already sees the new value.
    if (listener != nullptr)
        listener->valueChanged(this);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool CSplashScreen::isTypeOf(const char* name) const
{
    return isName(name, "CSplashScreen") || CControl::isTypeOf(name);
}
