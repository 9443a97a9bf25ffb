// The frame: idle redraw of dirty views, the queue of invalid areas, focus and modal views.
#include "platform/gui/CFrame.h"

#include "platform/gui/CDrawContext.h"
#include "platform/gui/IPlatformFrame.h"
#include "platform/gui/VSTGUIEditorInterface.h"

// Runs the redraw cycle of a window and routes presses, focus and pointer state. Each idle pass
// pumps platform events, turns dirty views into invalid areas, then redraws those areas between
// one beginDraw and endDraw. The queued areas are in frame coordinates and are kept from
// overlapping. Focus and modal views are plain pointers, cleared when the view or one of its
// ancestors is removed.
CFrame::CFrame(const CRect& rect, void* parent, VSTGUIEditorInterface* owner)
    : CViewContainer(rect, this), editor(owner), parentWindow(parent)
{
    // The frame is the origin of frame coordinates.
    size.moveTo(0, 0);
    platformFrame = createPlatformFrame(*this, parent, size);
    invalid();
}

CFrame::~CFrame()
{
    // Children go while this is still a whole frame: their destructors may ask for it.
    removeAll(true);
    modalView = nullptr;
    focusView = nullptr;
    // Must precede the reset below: showPointer calls the platform frame without a null test.
    showPointer();
    platformFrame.reset();
}

void CFrame::idle()
{
    // A listener that runs the host's idle from inside an event must not re-enter.
    if (inIdle)
        return;
    inIdle = true;
    if (platformFrame != nullptr)
        platformFrame->pumpEvents();
    // Runs after the events, so views they made dirty are redrawn in this same pass.
    invalidateDirtyViews();
    redrawInvalid();
    inIdle = false;
}

void CFrame::invalidateDirtyViews()
{
    std::vector<CView*> dirtyViews;
    collectDirtyViews(dirtyViews);
    for (CView* view : dirtyViews) {
        CViewContainer* parent = view->getParentView();
        const CRect area = parent != nullptr ? parent->toFrame(view->getViewSize()) : view->getViewSize();
        view->setDirty(false);
        invalidRect(area);
    }
}

void CFrame::redrawInvalid()
{
    if (invalidRects.empty() || platformFrame == nullptr)
        return;
    std::vector<CRect> areas;
    // Areas invalidated while drawing land in the emptied queue and wait for the next redraw,
    // leaving the list being walked unchanged.
    areas.swap(invalidRects);
    CDrawContext* context = platformFrame->beginDraw();
    if (context == nullptr)
        return;
    for (const CRect& area : areas) {
        context->restoreDefaults();
        context->setUpdateRect(area);
        drawRect(context, area);
    }
    context->restoreDefaults();
    context->setUpdateRect(context->getSurfaceRect());
    platformFrame->endDraw(areas);
}

bool CFrame::setModalView(CView* view)
{
    // Null is accepted at any time and ends the modal state; a second view is refused until then.
    if (view != nullptr && modalView != nullptr)
        return false;
    modalView = view;
    return true;
}

void CFrame::setFocusView(CView* view)
{
    if (view == focusView)
        return;
    CView* previous = focusView;
    // Stored before the old view is told, so code run from looseFocus already finds the new focus.
    focusView = view;
    if (previous != nullptr)
        previous->looseFocus();
    if (focusView != nullptr)
        focusView->takeFocus();
}

int32_t CFrame::getKnobMode() const
{
    return editor != nullptr ? editor->getKnobMode() : kCircularMode;
}

void CFrame::beginEdit(int32_t tag)
{
    if (editor != nullptr)
        editor->beginEdit(tag);
}

void CFrame::endEdit(int32_t tag)
{
    if (editor != nullptr)
        editor->endEdit(tag);
}

bool CFrame::hasLiveWindow() const
{
    return platformFrame != nullptr && platformFrame->hasLiveWindow();
}

void CFrame::hidePointer()
{
    if (pointerHidden || platformFrame == nullptr)
        return;
    pointerHidden = true;
    platformFrame->setPointerHidden(true);
}

void CFrame::showPointer()
{
    if (!pointerHidden)
        return;
    pointerHidden = false;
    // Needs no null test: the flag is set only by hidePointer, which requires a platform frame.
    platformFrame->setPointerHidden(false);
}

bool CFrame::getPointerPosition(CPoint& screen) const
{
    return platformFrame != nullptr && platformFrame->getPointerPosition(screen);
}

void CFrame::setPointerPosition(const CPoint& screen)
{
    if (platformFrame != nullptr)
        platformFrame->setPointerPosition(screen);
}

CMouseEventResult CFrame::onMouseDown(const CPoint& where, int32_t buttons)
{
    if (modalView == nullptr)
        return CViewContainer::onMouseDown(where, buttons);
    // A modal view that is no longer a direct child is dropped, and the press takes the normal
    // route.
    if (modalView->getParentView() != this) {
        modalView = nullptr;
        return CViewContainer::onMouseDown(where, buttons);
    }
    CView* target = modalView;
    // The extra reference keeps the target alive if its handler removes it; isChild then tells
    // whether it may still be stored.
    target->remember();
    const CMouseEventResult result = target->onMouseDown(where, buttons);
    if (result == kMouseEventHandled && isChild(target))
        mouseDownView = target;
    target->forget();
    return result;
}

void CFrame::invalidRect(const CRect& rect)
{
    CRect area(rect);
    area.normalize();
    area.bound(CRect(0, 0, size.width(), size.height()));
    if (area.isEmpty())
        return;
    // Overlapping areas merge, so no pixel is drawn twice in one redraw.
    for (size_t i = 0; i < invalidRects.size();) {
        if (invalidRects[i].rectOverlap(area)) {
            area.unite(invalidRects[i]);
            invalidRects.erase(invalidRects.begin() + static_cast<std::ptrdiff_t>(i));
            // The grown area can reach rectangles already passed, so the search restarts. With
            // (20, 0, 30, 10) and (5, 15, 25, 30) queued, (0, 0, 10, 20) misses the first, merges
            // with the second into (0, 0, 25, 30), and now overlaps the first.
            i = 0;
        } else {
            ++i;
        }
    }
    invalidRects.push_back(area);
}

void CFrame::invalid()
{
    setDirty(false);
    invalidRect(CRect(0, 0, size.width(), size.height()));
}

bool CFrame::isTypeOf(const char* name) const
{
    return isName(name, "CFrame") || CViewContainer::isTypeOf(name);
}

bool CFrame::isInside(const CView* view, const CView* ancestor)
{
    // The view itself counts as inside; a null view gives false.
    for (const CView* v = view; v != nullptr; v = v->getParentView())
        if (v == ancestor)
            return true;
    return false;
}

void CFrame::onViewRemoved(CView* view)
{
    // Also covers a focused view nested deeper in a removed container; looseFocus is not called
    // here.
    if (isInside(focusView, view))
        focusView = nullptr;
    if (isInside(modalView, view))
        modalView = nullptr;
}
