// Child views: ownership, drawing in order, hit testing and the modifier-click offer.
#include "platform/gui/CViewContainer.h"

#include <algorithm>

#include "platform/gui/CBitmap.h"
#include "platform/gui/CControl.h"
#include "platform/gui/CControlListener.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFrame.h"

// Owns child views and translates between its parent's coordinates and those of its children,
// which start at its top-left corner. Drawing and mouse events go down with that corner
// subtracted, while redraw requests climb up with it added. A press picks the topmost child, and
// mouseDownView then sends later moves and the release to that child wherever the pointer goes.
CViewContainer::CViewContainer(const CRect& rect, CFrame* frame, CBitmap* background) : CView(rect)
{
    pParentFrame = frame;
    if (background != nullptr)
        setBackground(background);
}

CViewContainer::~CViewContainer() { removeAll(true); }

// On refusal the caller keeps its reference. A view listed twice would have its single reference
// dropped twice on removal, hence the isChild check.
bool CViewContainer::addView(CView* view)
{
    if (view == nullptr || view == this || isChild(view))
        return false;
    children.push_back(view);
    // Attached first, since invalid finds its way to the frame through the parent pointer set
    // here.
    view->attached(this);
    view->invalid();
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget)
{
    const auto found = std::find(children.begin(), children.end(), view);
    if (found == children.end())
        return false;
    // Queued while the view is still known, so the area it leaves is repainted.
    invalidRect(view->getViewSize());
    children.erase(found);
    // The pressed view and the frame let go of the pointer before forget, which may destroy the
    // view and so comes last.
    forgetMouseDownView(view);
    if (CFrame* frame = getFrame())
        frame->onViewRemoved(view);
    view->removed(this);
    if (withForget)
        view->forget();
    return true;
}

// The loop ends because removeView erases the child it is given; an override that keeps the child
// would make it run forever.
bool CViewContainer::removeAll(bool withForget)
{
    // Last first, so a view never outlives one drawn above it.
    while (!children.empty())
        removeView(children.back(), withForget);
    return true;
}

bool CViewContainer::isChild(const CView* view) const
{
    return std::find(children.begin(), children.end(), view) != children.end();
}

CView* CViewContainer::getView(int32_t index) const
{
    if (index < 0 || index >= getNbViews())
        return nullptr;
    return children[static_cast<size_t>(index)];
}

void CViewContainer::draw(CDrawContext* context) { drawRect(context, size); }

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    if (context == nullptr)
        return;
    // updateRect is in the parent's coordinates and is cut to the container, so children cannot
    // paint outside it.
    CRect area(updateRect);
    area.bound(size);
    if (area.isEmpty())
        return;
    const CPoint savedOffset = context->getOffset();
    CRect savedClip;
    context->getClipRect(savedClip);

    context->setClipRect(area);
    if (pBackground != nullptr) {
        // The background lies at the container's own position; its pixels match the area's.
        CRect local(area);
        const CPoint source(area.left - size.left, area.top - size.top);
        pBackground->draw(context, local, source);
    }

    // The same area in the children's coordinates. For a container at 10,20 an area of 15,25 ..
    // 50,60 becomes 5,5 .. 40,40.
    CRect childArea(area);
    childArea.offset(-size.left, -size.top);
    // Added to the offset already in force, so nested containers accumulate their positions.
    context->setOffset(CPoint(savedOffset.h + size.left, savedOffset.v + size.top));
    for (CView* child : children) {
        if (!child->isVisible() || !child->getViewSize().rectOverlap(childArea))
            continue;
        CRect childUpdate(child->getViewSize());
        childUpdate.bound(childArea);
        context->setClipRect(childUpdate);
        child->drawRect(context, childUpdate);
    }
    // The offset goes back first because the saved clip was read under it.
    context->setOffset(savedOffset);
    context->setClipRect(savedClip);
}

// Searches from the end, as later children are drawn on top. Hidden and mouse-disabled children
// are passed over, so a view beneath them can take the event.
CView* CViewContainer::viewAt(const CPoint& local) const
{
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CView* child = *it;
        if (child->isVisible() && child->getMouseEnabled() && child->hitTest(local))
            return child;
    }
    return nullptr;
}

CMouseEventResult CViewContainer::onMouseDown(const CPoint& where, int32_t buttons)
{
    const CPoint local(where.h - size.left, where.v - size.top);
    CView* child = viewAt(local);
    if (child == nullptr)
        return kMouseEventNotHandled;

    // The type check must come before the cast, as a child need not be a control. A consumed press
    // returns before mouseDownView is set, so the control gets no part of the gesture.
    if ((buttons & kModifierClickMask) != 0 && child->isTypeOf("CControl")) {
        auto* control = static_cast<CControl*>(child);
        CControlListener* controlListener = control->getListener();
        if (controlListener != nullptr &&
            controlListener->controlModifierClicked(control, buttons) != 0)
            return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }

    // Held for the gesture: a listener may remove the view while it handles the press.
    child->remember();
    const CMouseEventResult result = child->onMouseDown(local, buttons);
    // Only a plain kMouseEventHandled asks for later events. isChild is checked again because the
    // view may have been removed during the press, and its pointer must not be kept.
    if (result == kMouseEventHandled && isChild(child))
        mouseDownView = child;
    child->forget();
    return result;
}

CMouseEventResult CViewContainer::onMouseUp(const CPoint& where, int32_t buttons)
{
    CView* target = mouseDownView;
    // Cleared before the release is handed on, so the gesture is already over while the view and
    // its listeners react.
    mouseDownView = nullptr;
    return forwardToPressedView(target, where, [buttons](CView* view, const CPoint& local) {
        return view->onMouseUp(local, buttons);
    });
}

CMouseEventResult CViewContainer::onMouseMoved(const CPoint& where, int32_t buttons)
{
    return forwardToPressedView(mouseDownView, where, [this, buttons](CView* view, const CPoint& local) {
        const CMouseEventResult result = view->onMouseMoved(local, buttons);
        // After either result the view gets no more moves and no release either, so a view with an
        // open edit must not return them from a move.
        if (result == kMouseMoveEventHandledButDontNeedMoreEvents || result == kMouseEventNotHandled)
            forgetMouseDownView(view);
        return result;
    });
}

bool CViewContainer::onWheel(const CPoint& where, float distance, int32_t buttons)
{
    const CPoint local(where.h - size.left, where.v - size.top);
    CView* child = viewAt(local);
    return child != nullptr && child->onWheel(local, distance, buttons);
}

// Each container adds its own corner and passes the rectangle up. For a container at 10,20 a child
// area of 0,0 .. 5,5 becomes 10,20 .. 15,25 in its parent.
void CViewContainer::invalidRect(const CRect& rect)
{
    CRect moved(rect);
    moved.offset(size.left, size.top);
    if (pParentView != nullptr)
        pParentView->invalidRect(moved);
}

// Climbs like invalidRect but returns the result; a container without a parent still adds its own
// corner.
CRect CViewContainer::toFrame(const CRect& rect) const
{
    CRect moved(rect);
    moved.offset(size.left, size.top);
    if (pParentView != nullptr)
        return pParentView->toFrame(moved);
    return moved;
}

bool CViewContainer::attached(CViewContainer* parent)
{
    // The container's own frame must be set first, because each child reads it through getFrame.
    CView::attached(parent);
    for (CView* child : children)
        child->attached(this);
    return true;
}

// The children stay in the list and only lose their parent and frame pointers, so attaching the
// container again links them back.
bool CViewContainer::removed(CViewContainer* parent)
{
    for (CView* child : children)
        child->removed(this);
    return CView::removed(parent);
}

bool CViewContainer::isTypeOf(const char* name) const
{
    return isName(name, "CViewContainer") || CView::isTypeOf(name);
}

void CViewContainer::collectDirtyViews(std::vector<CView*>& dirtyViews) const
{
    for (CView* child : children) {
        // A hidden view hides its whole subtree. Its dirty marks stay set and are collected once
        // it is visible again.
        if (!child->isVisible())
            continue;
        if (child->isDirty())
            dirtyViews.push_back(child);
        // A dirty container is listed before its children and does not stop the descent, so both
        // may appear in the list.
        if (child->isTypeOf("CViewContainer"))
            static_cast<const CViewContainer*>(child)->collectDirtyViews(dirtyViews);
    }
}

// Compares first, so removing some other child leaves the current gesture running.
void CViewContainer::forgetMouseDownView(const CView* view)
{
    if (mouseDownView == view)
        mouseDownView = nullptr;
}
