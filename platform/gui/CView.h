// Base of everything on screen: a rectangle in its parent, drawn by the frame, fed mouse events.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/gui/CBaseObject.h"
#include "platform/gui/CMouseEvents.h"
#include "platform/gui/CPoint.h"
#include "platform/gui/CRect.h"

class CBitmap;
class CDrawContext;
class CFrame;
class CViewContainer;

class CView : public CBaseObject {
public:
    explicit CView(const CRect& size);
    ~CView() override;

    // Editor thread: paints the view (default: the background picture over the view).
    virtual void draw(CDrawContext* context);
    // Editor thread: paints the part updateRect of the view (default: draw).
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);

    // Editor thread; where is in the parent's coordinates.
    virtual CMouseEventResult onMouseDown(const CPoint& where, int32_t buttons);
    virtual CMouseEventResult onMouseUp(const CPoint& where, int32_t buttons);
    virtual CMouseEventResult onMouseMoved(const CPoint& where, int32_t buttons);
    // Editor thread: distance in wheel notches, positive away from the user; true if used.
    virtual bool onWheel(const CPoint& where, float distance, int32_t buttons);

    // Any thread: marks the view for the frame's next idle redraw.
    virtual void setDirty(bool state = true);
    virtual bool isDirty() const;
    // Editor thread: clears the dirty mark and queues the view's area for redrawing.
    virtual void invalid();
    // Editor thread: queues rect (in the parent's coordinates) for redrawing.
    virtual void invalidRect(const CRect& rect);

    virtual void setVisible(bool state);
    bool isVisible() const { return visible; }
    virtual void setMouseEnabled(bool state) { mouseEnabled = state; }
    bool getMouseEnabled() const { return mouseEnabled; }

    CRect& getViewSize(CRect& rect) const;
    const CRect& getViewSize() const { return size; }
    virtual void setViewSize(const CRect& rect, bool invalidate = true);
    int32_t getWidth() const { return size.width(); }
    int32_t getHeight() const { return size.height(); }
    // Whether a press at where (parent coordinates) belongs to this view.
    virtual bool hitTest(const CPoint& where, int32_t buttons = -1);

    // Takes a reference to the picture; null removes it.
    virtual void setBackground(CBitmap* background);
    CBitmap* getBackground() const { return pBackground; }

    CFrame* getFrame() const { return pParentFrame; }
    CViewContainer* getParentView() const { return pParentView; }

    // True for this class's name and the names of its bases ("CView" here).
    virtual bool isTypeOf(const char* name) const;

    // Container: the view joined or left parent (the frame is known through it).
    virtual bool attached(CViewContainer* parent);
    virtual bool removed(CViewContainer* parent);

    // Frame: focus moves to or from this view.
    virtual void takeFocus() {}
    virtual void looseFocus() {}

protected:
    // Compares class names; null never matches.
    static bool isName(const char* name, const char* className);

    CRect size;
    CFrame* pParentFrame = nullptr;
    CViewContainer* pParentView = nullptr;
    CBitmap* pBackground = nullptr;

private:
    std::atomic<bool> dirty{false};
    bool visible = true;
    bool mouseEnabled = true;
};
