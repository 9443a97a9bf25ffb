// Envelope breakpoints: the curve value and the square.
#include "controls/CEGControlHandle.h"

#include <cmath>

#include "controls/PadMath.h"
#include "platform/gui/CDrawContext.h"

// Keeps the shape of an envelope segment beside the x, y and pressed values held by its base
// class, and paints the breakpoint as a framed square in 6 by 6 bounds. An incoming tag value goes
// to the base class if that carries the tag; otherwise it is tried as the curve value.
CEGControlHandle::CEGControlHandle(int32_t xParameterTag, int32_t yParameterTag, int32_t curveParameterTag,
                                   int32_t pressedParameterTag, const CColor& squareFrame, const CColor& squareFill)
    : CSliderHandle(xParameterTag, yParameterTag, pressedParameterTag),
      curveTag(curveParameterTag),
      fillColor(squareFill),
      frameColor(squareFrame)
{
    bounds = CRect(0, 0, 6, 6);
}

void CEGControlHandle::setCurve(float value)
{
    if (!std::isnan(value))
        curve = value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value);
}

void CEGControlHandle::draw(CDrawContext* context, const CRect& rect)
{
    if (context == nullptr)
        return;
    const CDrawContext::SavedState saved(*context);
    context->setFillColor(fillColor);
    context->setFrameColor(frameColor);
    context->setLineWidth(1);
    context->drawRect(rect, kDrawFilledAndStroked);
}

bool CEGControlHandle::setValue(float value, int32_t tag)
{
    if (carriesTag(tag))
        return CSliderHandle::setValue(value, tag);
    // Testing for a negative tag keeps an unbound curve tag of -1 from matching. A parameter of
    // 0.25 becomes (1 - 0.25) * 2 - 1 = 0.5.
    if (tag < 0 || tag != curveTag || std::isnan(value))
        return false;
    // Always a change: a bend stores the curve before its echo, which must still redraw.
    setCurve((1.0f - PadMath::clampUnit(value)) * 2.0f - 1.0f);
    return true;
}
