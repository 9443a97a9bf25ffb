// Views: geometry, dirty marking, visibility and the background picture.
#include "platform/gui/CView.h"

#include <cstring>

#include "platform/gui/CBitmap.h"
#include "platform/gui/CViewContainer.h"

// Supplies the default behaviour that other views override: draw the background, leave mouse
// events unhandled and pass redraw requests upwards. A view reaches the screen only through its
// parent: attached sets the parent and frame pointers, removed clears them, and without a parent
// invalidRect does nothing. The dirty flag is a separate, atomic route for requesting a redraw.
CView::CView(const CRect& rect) : size(rect) {}

CView::~CView()
{
    if (pBackground != nullptr)
        pBackground->forget();
}

void CView::draw(CDrawContext* context)
{
    if (pBackground != nullptr)
        pBackground->draw(context, size);
}

// Ignores the update rectangle and paints the whole view; the container has already set the clip
// to the part that needs it.
void CView::drawRect(CDrawContext* context, const CRect&) { draw(context); }

CMouseEventResult CView::onMouseDown(const CPoint&, int32_t) { return kMouseEventNotImplemented; }

CMouseEventResult CView::onMouseUp(const CPoint&, int32_t) { return kMouseEventNotImplemented; }

CMouseEventResult CView::onMouseMoved(const CPoint&, int32_t) { return kMouseEventNotImplemented; }

bool CView::onWheel(const CPoint&, float, int32_t) { return false; }

void CView::setDirty(bool state) { dirty.store(state, std::memory_order_relaxed); }

bool CView::isDirty() const { return dirty.load(std::memory_order_relaxed); }

void CView::invalid()
{
    // Cleared because the area is queued right below; a mark left set would ask for the same
    // redraw again.
    setDirty(false);
    invalidRect(size);
}

void CView::invalidRect(const CRect& rect)
{
    if (pParentView != nullptr)
        pParentView->invalidRect(rect);
}

void CView::setVisible(bool state)
{
    if (visible == state)
        return;
    visible = state;
    // The area changes either way: whatever lies below shows, or this view appears.
    invalidRect(size);
}

CRect& CView::getViewSize(CRect& rect) const
{
    rect = size;
    return rect;
}

void CView::setViewSize(const CRect& rect, bool invalidate)
{
    // The old area is queued before size changes and the new one after, so the place the view
    // leaves is repainted too.
    if (invalidate)
        invalidRect(size);
    size = rect;
    if (invalidate)
        invalidRect(size);
}

bool CView::hitTest(const CPoint& where, int32_t) { return size.pointInside(where); }

void CView::setBackground(CBitmap* background)
{
    // The new picture is referenced before the old one is released, because both may be the same
    // object and its last reference could go in between.
    if (background != nullptr)
        background->remember();
    if (pBackground != nullptr)
        pBackground->forget();
    pBackground = background;
    setDirty();
}

bool CView::isName(const char* name, const char* className)
{
    return name != nullptr && std::strcmp(name, className) == 0;
}

bool CView::isTypeOf(const char* name) const { return isName(name, "CView"); }

bool CView::attached(CViewContainer* parent)
{
    pParentView = parent;
    // The frame is copied from the parent at this moment, so it stays null if the parent has none
    // yet; a container attaches its children again when it is attached itself.
    pParentFrame = parent != nullptr ? parent->getFrame() : nullptr;
    return true;
}

bool CView::removed(CViewContainer*)
{
    pParentView = nullptr;
    pParentFrame = nullptr;
    return true;
}
