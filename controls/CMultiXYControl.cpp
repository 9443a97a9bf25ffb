// The multi-handle pad: placement, hit order, drags that report, echoes that move.
#include "controls/CMultiXYControl.h"

#include <algorithm>
#include <limits>

#include "controls/PadMath.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFrame.h"

namespace {

// Lets the user drag handles on a pad and turns the motion into parameter values. A press picks
// the topmost handle, records its values and the pointer's offset, and opens a gesture; moves
// compute clamped values, store them in the handle and report them; a release closes the gesture.
// Values arriving by tag go into the handle but leave the drag's own copies alone. activeHandle
// stays set while a gesture is open, and a new press or removal from the container ends that
// gesture first. The pad's own tag is shifted by 500, stopping at the largest int32_t instead of
// overflowing.
int32_t ownTag(int32_t baseTag)
{
    constexpr int32_t shift = 500;
    return baseTag > std::numeric_limits<int32_t>::max() - shift ? std::numeric_limits<int32_t>::max()
                                                                   : baseTag + shift;
}

}  // namespace

CMultiXYControl::CMultiXYControl(const CRect& rect, CBMControlListener* controlListener, int32_t baseTag,
                                 CBitmap* background)
    : CBMControl(rect, controlListener, ownTag(baseTag), background),
      padWidth(std::max(0, rect.width())),
      padHeight(std::max(0, rect.height())),
      travelX(padWidth),
      travelY(padHeight)
{
}

CMultiXYControl::~CMultiXYControl() = default;

void CMultiXYControl::setValueForTag(int32_t partTag, float partValue)
{
    CSliderHandle* handle = findHandle(partTag);
    if (handle != nullptr && handle->setValue(partValue, partTag))
        setDirty(true);
}

std::set<int32_t> CMultiXYControl::collectTags() const
{
    std::set<int32_t> tags;
    for (const auto& handle : handles)
        for (int32_t partTag : {handle->getXTag(), handle->getYTag(), handle->getPressedTag()})
            if (partTag >= 0)
                tags.insert(partTag);
    return tags;
}

// The listener is told first and the frame's gestures open inside that edit; endHandleEdit closes
// them in the opposite nesting. Without a frame or a handle only the listener is told, and
// endHandleEdit applies the same tests.
void CMultiXYControl::beginHandleEdit(CSliderHandle* handle)
{
    if (listener != nullptr)
        listener->controlBeginEdit(this);
    CFrame* frame = getFrame();
    if (frame == nullptr || handle == nullptr)
        return;
    frame->setFocusView(this);
    // Unbound tags (-1) open no gesture: the editor would ignore them anyway.
    for (int32_t partTag : {handle->getXTag(), handle->getYTag(), handle->getPressedTag()})
        if (partTag >= 0)
            frame->beginEdit(partTag);
}

void CMultiXYControl::endHandleEdit(CSliderHandle* handle)
{
    CFrame* frame = getFrame();
    if (frame != nullptr && handle != nullptr)
        for (int32_t partTag : {handle->getXTag(), handle->getYTag(), handle->getPressedTag()})
            if (partTag >= 0)
                frame->endEdit(partTag);
    if (listener != nullptr)
        listener->controlEndEdit(this);
}

CSliderHandle* CMultiXYControl::previousHandle(const CSliderHandle* handle) const
{
    for (size_t i = 1; i < handles.size(); ++i)
        if (handles[i].get() == handle)
            return handles[i - 1].get();
    return nullptr;
}

void CMultiXYControl::connect(int32_t tagA, int32_t tagB, int32_t kind)
{
    CSliderHandle* from = findHandle(tagA);
    CSliderHandle* to = findHandle(tagB);
    if (from != nullptr && to != nullptr)
        connectHandles(from, to, kind);
}

void CMultiXYControl::connectHandles(CSliderHandle* from, CSliderHandle* to, int32_t kind)
{
    // A pair has at most one join per direction, because an earlier join to the same target is
    // dropped first. The replacement goes to the back: joins to P and Q, with P joined again, end
    // up as Q, P.
    std::vector<Connection>& joins = connections[from];
    const auto existing = std::find_if(joins.begin(), joins.end(), [to](const Connection& c) { return c.to == to; });
    if (existing != joins.end())
        joins.erase(existing);
    if (kind != 0)
        joins.push_back({to, kind});
    setDirty(true);
}

// Null means no join was ever set from this handle, while a list emptied by kind 0 comes back as
// an empty vector, so callers must expect both.
const std::vector<CMultiXYControl::Connection>* CMultiXYControl::connectionsFrom(const CSliderHandle* from) const
{
    const auto found = connections.find(from);
    return found == connections.end() ? nullptr : &found->second;
}

void CMultiXYControl::getHandleRect(const CSliderHandle* handle, CRect& rect) const
{
    rect = CRect();
    if (handle == nullptr)
        return;
    CRect area;
    getArea(area, handle);
    // The handle's own size is taken off the area so that x = 1 puts its right edge on the area's
    // right edge. With left 10, width 106 and a handle 6 wide, the room is 100 and x = 0.5 places
    // the left edge at 60.
    const float roomX = static_cast<float>(area.width() - handle->width());
    const float roomY = static_cast<float>(area.height() - handle->height());
    rect = handle->getBounds();
    rect.offset(PadMath::truncToPixel(roomX * handle->getX() + static_cast<float>(area.left)),
                PadMath::truncToPixel(roomY * handle->getYInv() + static_cast<float>(area.top)));
}

void CMultiXYControl::getHandleCenter(const CSliderHandle* handle, CPoint& center) const
{
    CRect rect;
    getHandleRect(handle, rect);
    center = CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

void CMultiXYControl::getArea(CRect& area, const CSliderHandle*) const { area = size; }

float CMultiXYControl::xFromPixel(const CSliderHandle*, int32_t px) const
{
    return PadMath::ratioOfTravel(px, xTravel());
}

float CMultiXYControl::yFromPixel(const CSliderHandle*, int32_t py) const
{
    return PadMath::ratioOfTravel(py, yTravel());
}

void CMultiXYControl::setHandleX(CSliderHandle* handle, float x)
{
    if (handle != nullptr)
        handle->setX(x);
}

void CMultiXYControl::setHandleYInv(CSliderHandle* handle, float yInv)
{
    if (handle != nullptr)
        handle->setYInv(yInv);
}

void CMultiXYControl::setHandlePressed(CSliderHandle* handle, float pressed)
{
    if (handle != nullptr)
        handle->setPressed(pressed);
}

bool CMultiXYControl::hitHandle(int32_t x, int32_t y, const CSliderHandle* handle) const
{
    if (handle == nullptr)
        return false;
    CRect rect;
    getHandleRect(handle, rect);
    return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

CSliderHandle* CMultiXYControl::findHandle(int32_t partTag) const
{
    for (const auto& handle : handles)
        if (handle->carriesTag(partTag))
            return handle.get();
    return nullptr;
}

CSliderHandle* CMultiXYControl::getHandle(int32_t index) const
{
    if (index < 0 || index >= getHandleCount())
        return nullptr;
    return handles[static_cast<size_t>(index)].get();
}

CSliderHandle* CMultiXYControl::addHandle(std::unique_ptr<CSliderHandle> handle)
{
    if (handle == nullptr)
        return nullptr;
    // The vector owns the handles through pointers, so growing it does not move them:
    // activeHandle, the connection keys and pointers returned earlier stay valid.
    handles.push_back(std::move(handle));
    setDirty(true);
    return handles.back().get();
}

CSliderHandle* CMultiXYControl::handleAt(const CPoint& where) const
{
    // Walks backwards because draw paints forwards, so the handle painted last is the first to be
    // hit.
    for (auto it = handles.rbegin(); it != handles.rend(); ++it)
        if (hitHandle(where.h, where.v, it->get()))
            return it->get();
    return nullptr;
}

// Needs a non-null handle. The grab offset keeps the handle from jumping under the pointer: with
// its left edge at 60 and a press at 63, grabX is -3, so a pointer at 83 puts the edge at 80.
void CMultiXYControl::grabHandle(CSliderHandle* handle, const CPoint& where)
{
    activeHandle = handle;
    setHandlePressed(handle, 1.0f);
    reportBound(handle->getPressedTag(), 1.0f);
    setDirty(true);
    CRect rect;
    getHandleRect(handle, rect);
    grabX = rect.left - where.h;
    grabY = rect.top - where.v;
    dragX = pressX = handle->getX();
    dragYInv = pressYInv = handle->getYInv();
    pressPoint = where;
    lastX = where.h;
    lastY = where.v;
}

void CMultiXYControl::endStaleGesture()
{
    // Ends the gesture through the virtual onMouseUp, so a subclass's release handling runs too.
    if (activeHandle != nullptr)
        onMouseUp(CPoint(lastX, lastY), 0);
}

void CMultiXYControl::reportBound(int32_t partTag, float partValue)
{
    if (partTag >= 0)
        reportTagValue(partTag, partValue);
}

float CMultiXYControl::draggedX(const CPoint& where) const
{
    // Coming back to the press column in mid-drag also restores the exact starting value.
    // Elsewhere the offset is relative to the view: grabX -3, pointer 83 and size.left 10 give 70.
    if (where.h == pressPoint.h)
        return pressX;
    return xFromPixel(activeHandle, grabX + where.h - size.left);
}

float CMultiXYControl::draggedYInv(const CPoint& where) const
{
    if (where.v == pressPoint.v)
        return pressYInv;
    return yFromPixel(activeHandle, grabY + where.v - size.top);
}

void CMultiXYControl::draw(CDrawContext* context)
{
    if (context == nullptr)
        return;
    // Must stay a named local, since its destructor puts the old clip back only after the handles
    // are drawn.
    const ViewClip clip(context, size);
    if (pBackground != nullptr)
        pBackground->draw(context, CRect(size.left, size.top, size.left + padWidth, size.top + padHeight));
    context->setDrawMode(kAntialias);
    for (const auto& handle : handles) {
        CRect rect;
        getHandleRect(handle.get(), rect);
        handle->draw(context, rect);
    }
    setDirty(false);
}

CMouseEventResult CMultiXYControl::onMouseDown(const CPoint& where, int32_t buttons)
{
    // Runs before the button test, so a press of another button also closes an open gesture.
    endStaleGesture();
    if ((buttons & kLButton) == 0)
        return kMouseEventNotHandled;
    CSliderHandle* handle = handleAt(where);
    if (handle == nullptr)
        return kMouseEventNotHandled;
    grabHandle(handle, where);
    beginHandleEdit(handle);
    // At the press point both axes yield their starting values, so this moves nothing and serves
    // to repaint the pressed state.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CMultiXYControl::onMouseMoved(const CPoint& where, int32_t buttons)
{
    CSliderHandle* handle = activeHandle;
    if ((buttons & kLButton) == 0 || handle == nullptr)
        return kMouseEventHandled;
    // An axis the handle cannot move on keeps its last drag value, so the comparison below finds
    // no change and reports nothing.
    const float a = PadMath::clampUnit(handle->movesX() ? draggedX(where) : dragX);
    const float b = PadMath::clampUnit(handle->movesY() ? draggedYInv(where) : dragYInv);
    lastX = where.h;
    lastY = where.v;
    // Compared with the drag's own copy, not the handle's value, so a value set by tag in mid-drag
    // does not make a resting pointer report again.
    if (a != dragX) {
        setHandleX(handle, a);
        reportBound(handle->getXTag(), a);
        dragX = a;
        setDirty(true);
    }
    if (b != dragYInv) {
        setHandleYInv(handle, b);
        // Handles are moved by inverted y, 0 at the top, while the parameter grows upwards: b =
        // 0.25 is reported as 0.75.
        reportBound(handle->getYTag(), 1.0f - b);
        dragYInv = b;
        setDirty(true);
    }
    if (isDirty())
        invalid();
    return kMouseEventHandled;
}

CMouseEventResult CMultiXYControl::onMouseUp(const CPoint&, int32_t)
{
    CSliderHandle* handle = activeHandle;
    if (handle == nullptr)
        return kMouseEventHandled;
    // The pressed value is released while the gesture is still open. The release position is
    // ignored, so the handle stays where the last move left it.
    if (handle->getPressed() > 0.0f) {
        setHandlePressed(handle, 0.0f);
        reportBound(handle->getPressedTag(), 0.0f);
        setDirty(true);
    }
    endHandleEdit(handle);
    activeHandle = nullptr;
    return kMouseEventHandled;
}

bool CMultiXYControl::isTypeOf(const char* name) const
{
    return isName(name, "CMultiXYControl") || CBMControl::isTypeOf(name);
}

bool CMultiXYControl::removed(CViewContainer* parent)
{
    // Has to come before the base call, because ending the gesture still looks up the frame.
    endStaleGesture();
    return CBMControl::removed(parent);
}

CMultiXYControl::ViewClip::ViewClip(CDrawContext* drawContext, const CRect& view) : context(drawContext)
{
    // The old clip is read before it is replaced, and the view is intersected with it so that
    // drawing cannot spread beyond what the caller allowed. The context must not be null; draw
    // checks that first.
    context->getClipRect(saved);
    CRect narrowed(view);
    narrowed.normalize();
    narrowed.bound(saved);
    context->setClipRect(narrowed);
}

CMultiXYControl::ViewClip::~ViewClip() { context->setClipRect(saved); }
