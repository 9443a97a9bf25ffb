// Tag registration and the learn outline of the editor's frame.
#include "editor/CHighlightFrame.h"

#include "editor/CBMControl.h"
#include "platform/gui/CDrawContext.h"

CHighlightFrame::CHighlightFrame(const CRect& frameSize, void* parent, VSTGUIEditorInterface* owner)
    : CFrame(frameSize, parent, owner)
{
}

// The children go in CFrame's destructor; the map only points at them.
CHighlightFrame::~CHighlightFrame() { highlightedView = nullptr; }

void CHighlightFrame::addMultiTagView(CView* view)
{
    auto* control = dynamic_cast<CBMControl*>(view);
    if (control == nullptr || !addView(view))
        return;
    for (const int32_t tag : control->collectTags())
        viewsByTag[tag] = view;
}

void CHighlightFrame::addTaggedView(CView* view)
{
    auto* control = dynamic_cast<CControl*>(view);
    if (control == nullptr || !addView(view))
        return;
    viewsByTag[control->getTag()] = view;
}

void CHighlightFrame::setHighlightColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    highlightColor = CColor{red, green, blue, alpha};
    setDirty(true);
}

void CHighlightFrame::setHighlight(int32_t tag, bool on)
{
    if (CView* previous = getHighlightedView())
        previous->setDirty(true);
    // The base map: aliases of subclasses do not choose what is outlined.
    CView* view = on ? lookUp(tag) : nullptr;
    if (view != nullptr)
        view->setDirty(true);
    setHighlightedView(view);
}

void CHighlightFrame::getHighlightRect(int32_t, CRect& rect)
{
    if (highlightedView != nullptr)
        highlightedView->getViewSize(rect);
}

CView* CHighlightFrame::getViewByTag(int32_t tag) { return lookUp(tag); }

CView* CHighlightFrame::lookUp(int32_t tag) const
{
    const auto found = viewsByTag.find(tag);
    return found != viewsByTag.end() ? found->second : nullptr;
}

void CHighlightFrame::drawRect(CDrawContext* context, const CRect& updateRect)
{
    CFrame::drawRect(context, updateRect);
    if (context == nullptr || highlightedView == nullptr || !highlightedView->isVisible())
        return;
    CRect rect(0, 0, 0, 0);
    getHighlightRect(0, rect);
    rect.normalize();
    const CDrawContext::SavedState saved(*context);
    context->setLineWidth(1);
    context->setFrameColor(highlightColor);
    // A one-pixel outline through the rectangle's outer pixels.
    context->drawRect(rect, kDrawStroked);
}
