// Drawing state shared by every backend: colours, pen, offset and the clip.
#include "platform/gui/CDrawContext.h"

#include "platform/gui/CDrawLayer.h"

CDrawContext::CDrawContext(const CRect& surface)
    : surfaceRect(surface), updateRect(surface), clip(surface)
{
}

CDrawContext::~CDrawContext() = default;

std::unique_ptr<CDrawLayer> CDrawContext::createLayer(int32_t, int32_t) { return nullptr; }

void CDrawContext::setClipRect(const CRect& rect)
{
    CRect moved(rect);
    moved.offset(offset.h, offset.v);
    moved.normalize();
    clip = moved.bound(updateRect);
    applyClip(clip);
}

CRect& CDrawContext::getClipRect(CRect& rect) const
{
    rect = clip;
    rect.offset(-offset.h, -offset.v);
    return rect;
}

void CDrawContext::resetClipRect()
{
    clip = updateRect;
    applyClip(clip);
}

void CDrawContext::setUpdateRect(const CRect& surface)
{
    updateRect = surface;
    updateRect.normalize();
    updateRect.bound(surfaceRect);
    resetClipRect();
}

void CDrawContext::restoreDefaults()
{
    frameColor = kBlackCColor;
    fillColor = kWhiteCColor;
    lineWidth = 1;
    lineStyle = kLineSolid;
    drawMode = kCopyMode;
    offset = CPoint();
    penPosition = CPoint();
}

void CDrawContext::lineTo(const CPoint& point)
{
    drawLine(penPosition, point);
    penPosition = point;
}
