// The ring handle of the XY pads.
#include "controls/CVSliderHandle.h"

#include <algorithm>

#include "platform/gui/CDrawContext.h"

void CVSliderHandle::draw(CDrawContext* context, const CRect& rect)
{
    if (context == nullptr)
        return;
    const CDrawContext::SavedState saved(*context);
    context->setFillColor(fillColor);
    context->setFrameColor(frameColor);
    context->setLineWidth(lineWidth);
    // The stroke runs through the centres of the box's outer pixels.
    context->drawEllipse(rect, kDrawStroked);
}

void CVSliderHandle::setWidth(int32_t size) { bounds.right = bounds.left + std::max(0, size); }

void CVSliderHandle::setHeight(int32_t size) { bounds.bottom = bounds.top + std::max(0, size); }

void CVSliderHandle::setSize(int32_t size)
{
    setWidth(size);
    setHeight(size);
}
