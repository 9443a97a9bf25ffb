// Delay times in milliseconds or tempo divisions, each mode keeping its own value.
#include "controls/CBMK3DelayControl.h"

CBMK3DelayControl::CBMK3DelayControl(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                                     CTypogridResource* typeface, float minimum, float maximum)
    : CBMK3Numerical(rect, controlListener, controlTag, typeface, 4),
      msMinimum(minimum),
      msMaximum(maximum),
      msValue(minimum)
{
    setMin(msMinimum);
    setMax(msMaximum);
    autoFormat = false;
}

CMouseEventResult CBMK3DelayControl::onMouseDown(const CPoint& where, int32_t buttons)
{
    if (syncMode != kSynchronised)
        return CBMK3Numerical::onMouseDown(where, buttons);
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    beginDrag(where);
    stepSize = 1.0f;
    return CBMK3Numerical::onMouseMoved(where, buttons);
}

void CBMK3DelayControl::setValue(float v)
{
    CBMK3Numerical::setValue(v);
    if (syncMode == kMilliseconds)
        msValue = value;
    else if (syncMode == kSynchronised)
        syncValue = value;
}

void CBMK3DelayControl::setSyncMode(int32_t mode)
{
    if (mode == syncMode)
        return;
    syncMode = mode;
    if (mode == kMilliseconds) {
        syncValue = value;
        setMin(msMinimum);
        setMax(msMaximum);
        value = msValue;
    } else if (mode == kSynchronised) {
        msValue = value;
        setMin(0.0f);
        setMax(kSyncMaximum);
        value = syncValue;
    }
    // Marked rather than invalidated: the editor calls this from any thread, and the frame's
    // idle turns the mark into a redraw.
    setDirty(true);
}

bool CBMK3DelayControl::isTypeOf(const char* name) const
{
    return isName(name, "CBMK3DelayControl") || CBMK3Numerical::isTypeOf(name);
}
