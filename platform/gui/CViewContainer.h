// A view holding child views in drawing order (later children on top) and routing the mouse.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gui/CView.h"

class CViewContainer : public CView {
public:
    CViewContainer(const CRect& size, CFrame* frame, CBitmap* background = nullptr);
    ~CViewContainer() override;

    // Editor thread. addView takes over the caller's reference (the one a new view is born
    // with); removal drops it when withForget is set. Null and repeated views are refused.
    virtual bool addView(CView* view);
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    bool isChild(const CView* view) const;
    int32_t getNbViews() const { return static_cast<int32_t>(children.size()); }
    // Null outside 0 .. getNbViews() - 1.
    CView* getView(int32_t index) const;

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;

    // A press with the right button or a modifier on a control that has a listener goes to
    // the listener's controlModifierClicked first; a non-zero answer consumes it.
    CMouseEventResult onMouseDown(const CPoint& where, int32_t buttons) override;
    CMouseEventResult onMouseUp(const CPoint& where, int32_t buttons) override;
    CMouseEventResult onMouseMoved(const CPoint& where, int32_t buttons) override;
    bool onWheel(const CPoint& where, float distance, int32_t buttons) override;

    // rect is in the children's coordinates.
    void invalidRect(const CRect& rect) override;
    bool attached(CViewContainer* parent) override;
    bool removed(CViewContainer* parent) override;
    bool isTypeOf(const char* name) const override;

    // Frame: every dirty view below this container, depth first, in drawing order.
    void collectDirtyViews(std::vector<CView*>& dirtyViews) const;
    // Frame coordinates of a rectangle given in this container's children's coordinates.
    CRect toFrame(const CRect& rect) const;
    // The view that took the current press, if any.
    CView* getMouseDownView() const { return mouseDownView; }

protected:
    // Children use coordinates relative to the container's top-left corner.
    CPoint origin() const { return size.getTopLeft(); }
    CView* viewAt(const CPoint& local) const;
    void forgetMouseDownView(const CView* view);
    // Hands a press's later events to the view that took it, in its coordinates, holding it
    // meanwhile: a listener may remove the view while it handles the event.
    template <typename Handle>
    CMouseEventResult forwardToPressedView(CView* view, const CPoint& where, Handle&& handle)
    {
        if (view == nullptr)
            return kMouseEventNotHandled;
        view->remember();
        const CMouseEventResult result = handle(view, CPoint(where.h - size.left, where.v - size.top));
        view->forget();
        return result;
    }

    std::vector<CView*> children;
    CView* mouseDownView = nullptr;
};
