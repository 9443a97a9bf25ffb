// Drawing state shared by every backend: colours, pen, offset and the clip.
#include "platform/gui/CDrawContext.h"

#include "platform/gui/CDrawLayer.h"

// Holds the drawing state in two coordinate systems: callers pass frame coordinates, while the
// stored clip and update rectangle are in surface coordinates. A new update rectangle resets the
// clip to itself, and later clips are cut to it. After construction, each change of the clip goes
// on to the backend through applyClip.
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
    // With offset (10, 0) and an update rectangle spanning x 0..50, a rect spanning 20..60 moves
    // to 30..70 and is cut to 30..50.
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

// Offset and pen position are not saved, so changes to them outlast this object.
CDrawContext::SavedState::SavedState(CDrawContext& saved)
    : context(saved), frameColor(saved.frameColor), fillColor(saved.fillColor), lineWidth(saved.lineWidth),
      lineStyle(saved.lineStyle), drawMode(saved.drawMode), clip(saved.clip)
{
}

CDrawContext::SavedState::~SavedState()
{
    context.frameColor = frameColor;
    context.fillColor = fillColor;
    context.lineWidth = lineWidth;
    context.lineStyle = lineStyle;
    context.drawMode = drawMode;
    // The clip is the backend's too: only a changed one is applied again.
    if (!(context.clip == clip)) {
        context.clip = clip;
        context.applyClip(clip);
    }
}
