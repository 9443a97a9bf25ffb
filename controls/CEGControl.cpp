// The envelope editor: segment drawing, confined handles and the bending drag.
#include "controls/CEGControl.h"

#include <cmath>

#include "controls/PadMath.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFrame.h"

namespace {

// Curve value per pixel of vertical motion: 200 pixels sweep -1 .. 1.
constexpr float kBendPerPixel = 0.01f;

// A segment's rise from 0 at its start to 1 at its end over t, for a curve w in -1 .. 1:
// t^(10^w) when w > 0, else 1 - (1 - t)^(10^-w), so 0 is straight.
class SegmentShape {
public:
    // The exponent runs from 1 for a straight line to 10 at either extreme. A curve of 0 takes the
    // second form, where 1 - (1 - t) is simply t.
    explicit SegmentShape(float w) : rising(w > 0.0f), exponent(std::pow(10.0f, std::fabs(w))) {}
    float at(float t) const
    {
        // fmax keeps the base from going negative when t passes 1, where pow with a fractional
        // exponent would return NaN. Halfway along, w = 1 gives about 0.001 and w = -1 about
        // 0.999.
        return rising ? std::pow(t, exponent) : 1.0f - std::pow(std::fmax(0.0f, 1.0f - t), exponent);
    }

private:
    bool rising;
    float exponent;
};

}  // namespace

// The control passes -1 as its own tag; parameters are addressed through the tags of its handles.
// The area leaves two pixels free at the top and bottom.
CEGControl::CEGControl(const CRect& rect, CBMControlListener* controlListener, int32_t firstHandleTag,
                       const CColor& hatch, const CColor& background, const CColor& curve)
    : CMultiXYControl(rect, controlListener, -1),
      area(rect.left, rect.top + 2, rect.right, rect.bottom - 2),
      firstTag(firstHandleTag),
      curveColor(curve),
      hatchColor(hatch),
      backgroundColor(background)
{
}

CEGControlHandle* CEGControl::appendHandle(std::unique_ptr<CEGControlHandle> handle)
{
    if (handle == nullptr)
        return nullptr;
    // Has to be read before addHandle, after which the last handle is the new one.
    CSliderHandle* previous = handles.empty() ? nullptr : handles.back().get();
    // The plain pointer is taken before the move empties the unique_ptr; it does not own the
    // handle.
    CEGControlHandle* appended = handle.get();
    addHandle(std::move(handle));
    // Joined by handle, not by tag: the envelope's origin carries no x tag.
    if (previous != nullptr)
        connectHandles(previous, appended, 1);
    return appended;
}

const CEGControlHandle* CEGControl::asEnvelopeHandle(const CSliderHandle* handle)
{
    return dynamic_cast<const CEGControlHandle*>(handle);
}

void CEGControl::drawSegment(CDrawContext* context, const CSliderHandle* from, const CSliderHandle* to, int32_t kind)
{
    // A segment's curve is stored in the handle it starts from, so only that end has to be an
    // envelope handle.
    const CEGControlHandle* start = asEnvelopeHandle(from);
    if (context == nullptr || start == nullptr || to == nullptr || kind == 0)
        return;
    CPoint a, b;
    getHandleCenter(from, a);
    getHandleCenter(to, b);
    // Mirroring makes a positive curve hug the bottom in both directions. Between heights 10 and
    // 110 with curve 1, the midpoint lies near 109.9 whether the segment rises or falls.
    const float dy = static_cast<float>(b.v - a.v);
    // Screen y grows downwards, so a falling segment mirrors the shape.
    const SegmentShape shape(dy > 0.0f ? -start->getCurve() : start->getCurve());
    context->setLineStyle(kLineSolid);
    // Sets the pen position from which the first lineTo in drawColumn continues.
    context->moveTo(CPoint(a.h, a.v - 1));
    // Widened to 64 bits so that the difference cannot overflow. A segment whose end is not right
    // of its start has no columns, and the loop is skipped.
    const int64_t span = static_cast<int64_t>(b.h) - a.h;
    const float u = span < 1 ? 1.0f : 1.0f / static_cast<float>(span);
    // The columns run two steps ahead of the segment: t passes 1 in the last two, where a
    // rising shape overshoots the end point and the view's clip bounds it.
    for (int64_t k = 1; k <= span; ++k) {
        // With a span of 100 the first column uses t = 0.03, column 98 reaches 1 and column 100
        // uses 1.02.
        const float t = static_cast<float>(k + 2) * u;
        const float y = static_cast<float>(a.v) + shape.at(t) * dy;
        drawColumn(context, CPoint(static_cast<int32_t>(a.h + k), PadMath::truncToPixel(y)));
    }
}

void CEGControl::drawColumn(CDrawContext* context, const CPoint& point) const
{
    // Pen width and colour are set again for each column because the hatch line below changes
    // both.
    context->setLineWidth(2);
    context->setFrameColor(curveColor);
    context->lineTo(point);
    context->setLineWidth(1);
    context->setFrameColor(hatchColor);
    // One vertical line per column, from the bottom of the area up to the curve, fills the space
    // under the envelope.
    context->drawLine(CPoint(point.h, area.bottom), point);
}

int32_t CEGControl::handleXTravel(const CSliderHandle* handle) const
{
    CRect box;
    getArea(box, handle);
    // The distance the handle's left edge can cover. getArea is virtual, so a subclass that
    // narrows the box shortens it: a box of 50 with a handle 8 wide leaves 42.
    return box.width() - (handle != nullptr ? handle->width() : 0);
}

int32_t CEGControl::handleYTravel(const CSliderHandle* handle) const
{
    CRect box;
    getArea(box, handle);
    return box.height() - (handle != nullptr ? handle->height() : 0);
}

void CEGControl::draw(CDrawContext* context)
{
    if (context == nullptr)
        return;
    const ViewClip clip(context, size);
    drawBackgroundAndGuides(context);
    context->setDrawMode(kAntialias);
    context->setFrameColor(curveColor);
    context->setFillColor(curveColor);
    context->setLineWidth(1);
    // Segments come before the handles, so that the handles lie on top of the curve.
    for (const auto& handle : handles)
        if (const std::vector<Connection>* joins = connectionsFrom(handle.get()))
            for (const Connection& join : *joins)
                drawSegment(context, handle.get(), join.to, join.kind);
    // The origin is never drawn.
    for (size_t i = 1; i < handles.size(); ++i) {
        CRect rect;
        getHandleRect(handles[i].get(), rect);
        handles[i]->draw(context, rect);
    }
    setDirty(false);
}

void CEGControl::drawBackgroundAndGuides(CDrawContext* context) const
{
    // Whatever the view drawn before left behind: guides are whole pixels.
    context->setDrawMode(kCopyMode);
    context->setLineStyle(kLineSolid);
    context->setFillColor(backgroundColor);
    context->drawRect(size, kDrawFilled);
    context->setFrameColor(hatchColor);
    context->setLineWidth(1);
    // Starts at 1 because the origin, which is not drawn, gets no guide either.
    for (size_t i = 1; i < handles.size(); ++i) {
        CPoint center;
        getHandleCenter(handles[i].get(), center);
        context->drawLine(CPoint(center.h, size.top + 2), CPoint(center.h, size.bottom - 2));
    }
}

CSliderHandle* CEGControl::segmentStartAt(int32_t x) const
{
    if (handles.empty())
        return nullptr;
    CSliderHandle* start = handles.front().get();
    for (size_t i = 1; i < handles.size(); ++i) {
        CRect rect;
        getHandleRect(handles[i].get(), rect);
        // Finds the last handle that ends at or before x, which relies on the handles being
        // ordered from left to right. With right edges at 40 and 120, x = 80 gives the first of
        // these two and x = 20 the origin.
        if (rect.right > x)
            break;
        start = handles[i].get();
    }
    return start;
}

CMouseEventResult CEGControl::onMouseDown(const CPoint& where, int32_t buttons)
{
    endStaleGesture();
    // Stays true only if the base press grabs a handle; otherwise the press bends a segment.
    // onMouseMoved and onMouseUp choose their path by this flag.
    handleDrag = true;
    const CMouseEventResult grabbed = CMultiXYControl::onMouseDown(where, buttons);
    if (activeHandle != nullptr)
        return grabbed;
    if ((buttons & kLButton) == 0)
        return kMouseEventNotHandled;
    CSliderHandle* start = segmentStartAt(where.h);
    if (start == nullptr)
        return kMouseEventNotHandled;
    handleDrag = false;
    // Starting from the press point makes the onMouseMoved call below see no movement, so a press
    // alone bends nothing.
    lastX = where.h;
    lastY = where.v;
    // Has to precede beginHandleEdit: with a null argument, gestureTags takes the curve tag from
    // the active handle.
    activeHandle = start;
    beginHandleEdit(nullptr);
    return onMouseMoved(where, buttons);
}

void CEGControl::dragHandleTo(const CPoint& where)
{
    // The caller has checked that a handle is active.
    CSliderHandle* handle = activeHandle;
    if (handle->movesX()) {
        // In the column of the press the stored starting value is used, not one recomputed from
        // pixels, so a purely vertical drag cannot shift the time by rounding.
        const float f = PadMath::clampUnit(where.h == pressPoint.h ? pressX : xFromPixel(handle, grabX + where.h));
        if (f != handle->getX())
            reportBound(handle->getXTag(), f);
    }
    if (handle->movesY()) {
        const float f =
            PadMath::clampUnit(where.v == pressPoint.v ? 1.0f - pressYInv : yFromPixel(handle, grabY + where.v));
        // The handle stores its height inverted while the parameter counts upwards: a yInv of 0.25
        // is a level of 0.75.
        if (f != 1.0f - handle->getYInv())
            reportBound(handle->getYTag(), f);
    }
}

void CEGControl::bendSegment(float dy)
{
    auto* start = dynamic_cast<CEGControlHandle*>(activeHandle);
    // Beyond the last breakpoint there is no segment, and no curve tag to report.
    if (start == nullptr || start->getCurveTag() < 0)
        return;
    // Moving down raises the curve: 10 pixels take it from 0.5 to 0.6.
    const float bent = start->getCurve() + dy * kBendPerPixel;
    // A step past either end is dropped whole, so the ends are reached only exactly.
    if (!(bent >= -1.0f && bent <= 1.0f) || bent == start->getCurve())
        return;
    start->setCurve(bent);
    // The parameter runs opposite to the curve: curve -1 reports 1, curve 0 reports 0.5 and curve
    // 1 reports 0.
    reportTagValue(start->getCurveTag(), PadMath::clampUnit(1.0f - (bent + 1.0f) * 0.5f));
}

CMouseEventResult CEGControl::onMouseMoved(const CPoint& where, int32_t buttons)
{
    if ((buttons & kLButton) == 0)
        return kMouseEventHandled;
    const float dx = static_cast<float>(where.h - lastX);
    const float dy = static_cast<float>(where.v - lastY);
    // Updated on sideways moves too, so vertical motion ignored during them does not build up into
    // a later jump.
    lastX = where.h;
    lastY = where.v;
    if (activeHandle == nullptr)
        return kMouseEventHandled;
    // A handle follows the absolute pointer position, while a bend adds up the vertical steps.
    // Steps that are mainly horizontal leave the curve alone.
    if (handleDrag)
        dragHandleTo(where);
    else if (!(std::fabs(dx) > std::fabs(dy)))
        bendSegment(dy);
    setDirty(true);
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CEGControl::onMouseUp(const CPoint& where, int32_t buttons)
{
    if (handleDrag)
        return CMultiXYControl::onMouseUp(where, buttons);
    if (activeHandle != nullptr) {
        // The edit ends while the active handle is still set, because gestureTags needs it to find
        // the curve tag that was opened.
        endHandleEdit(nullptr);
        activeHandle = nullptr;
    }
    return kMouseEventHandled;
}

bool CEGControl::isTypeOf(const char* name) const
{
    return isName(name, "CEGControl") || CMultiXYControl::isTypeOf(name);
}

std::set<int32_t> CEGControl::collectTags() const
{
    std::set<int32_t> tags = CMultiXYControl::collectTags();
    // Adds the curve tags to the tags the base class collects; a negative tag stands for no
    // parameter.
    for (const auto& handle : handles)
        if (const CEGControlHandle* breakpoint = asEnvelopeHandle(handle.get()))
            if (breakpoint->getCurveTag() >= 0)
                tags.insert(breakpoint->getCurveTag());
    return tags;
}

std::vector<int32_t> CEGControl::gestureTags(const CSliderHandle* handle) const
{
    std::vector<int32_t> tags;
    // A null handle means that a segment is being bent, so the only tag is the curve tag of the
    // active handle.
    if (handle != nullptr) {
        // A level is automated along with the time, so it gets its own gesture too.
        for (int32_t partTag : {handle->getXTag(), handle->getYTag()})
            if (partTag >= 0)
                tags.push_back(partTag);
    } else if (const CEGControlHandle* start = asEnvelopeHandle(activeHandle)) {
        if (start->getCurveTag() >= 0)
            tags.push_back(start->getCurveTag());
    }
    return tags;
}

void CEGControl::beginHandleEdit(CSliderHandle* handle)
{
    // The listener hears the begin before the frame does and the end after it, so the frame's
    // gestures nest inside the listener's.
    if (listener != nullptr)
        listener->controlBeginEdit(this);
    if (CFrame* frame = getFrame())
        for (int32_t partTag : gestureTags(handle))
            frame->beginEdit(partTag);
}

void CEGControl::endHandleEdit(CSliderHandle* handle)
{
    // The tags are worked out again here, so the handle, or the active handle for a bend, must be
    // the same as at the begin.
    if (CFrame* frame = getFrame())
        for (int32_t partTag : gestureTags(handle))
            frame->endEdit(partTag);
    if (listener != nullptr)
        listener->controlEndEdit(this);
}

void CEGControl::getArea(CRect& rect, const CSliderHandle* handle) const
{
    rect = area;
    // The origin and the first handle may use the whole area. Later handles are recognised by an x
    // tag greater than firstTag, so the tags have to be numbered in that order.
    if (handle == nullptr || handle->getXTag() <= firstTag)
        return;
    if (const CSliderHandle* previous = previousHandle(handle)) {
        CPoint center;
        getHandleCenter(previous, center);
        // Starts one pixel right of the previous breakpoint's centre, so a handle's x is a
        // fraction of the room left after that breakpoint.
        rect.left = center.h + 1;
    }
}

float CEGControl::xFromPixel(const CSliderHandle* handle, int32_t px) const
{
    CRect box;
    getArea(box, handle);
    return PadMath::ratioOfTravel(px - box.left, handleXTravel(handle));
}

float CEGControl::yFromPixel(const CSliderHandle* handle, int32_t py) const
{
    CRect box;
    getArea(box, handle);
    // Pixels count downwards and levels upwards, hence the flip.
    return 1.0f - PadMath::ratioOfTravel(py - box.top, handleYTravel(handle));
}

bool CEGControl::hitHandle(int32_t x, int32_t y, const CSliderHandle* handle) const
{
    // The origin cannot be hit.
    return handle != nullptr && handle != getHandle(0) && CMultiXYControl::hitHandle(x, y, handle);
}

CSliderHandle* CEGControl::findHandle(int32_t partTag) const
{
    // Without this test, -1 would match the origin or another handle that lacks one of its tags.
    if (partTag < 0)
        return nullptr;
    for (const auto& handle : handles) {
        const CEGControlHandle* breakpoint = asEnvelopeHandle(handle.get());
        // A curve tag leads to the handle at the start of its segment, where the curve is stored.
        if (handle->carriesTag(partTag) || (breakpoint != nullptr && breakpoint->getCurveTag() == partTag))
            return handle.get();
    }
    return nullptr;
}
