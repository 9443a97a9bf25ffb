// The ring handle of the XY pads.
#include "controls/CVSliderHandle.h"

#include <algorithm>

#include "platform/gui/CDrawContext.h"

void CVSliderHandle::draw(CDrawContext* context, const CRect& rect)
{
    if (context == nullptr)
        return;
    const CColor savedFill = context->getFillColor();
    const CColor savedFrame = context->getFrameColor();
    const int32_t savedWidth = context->getLineWidth();
    context->setFillColor(fillColor);
    context->setFrameColor(frameColor);
    context->setLineWidth(lineWidth);
    // The stroke runs through the centres of the box's outer pixels.
    context->drawEllipse(rect, kDrawStroked);
    context->setFillColor(savedFill);
    context->setFrameColor(savedFrame);
    context->setLineWidth(savedWidth);
}

void CVSliderHandle::setWidth(int32_t size) { bounds.right = bounds.left + std::max(0, size); }

void CVSliderHandle::setHeight(int32_t size) { bounds.bottom = bounds.top + std::max(0, size); }

void CVSliderHandle::setSize(int32_t size)
{
    setWidth(size);
    setHeight(size);
}
