// A pad of draggable handles, each carrying up to three parameter tags (x, y, pressed).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "controls/CSliderHandle.h"
#include "editor/CBMControl.h"
#include "editor/CBMControlListener.h"

class CBitmap;

class CMultiXYControl : public CBMControl {
public:
    // The control's own tag is baseTag + 500; the parameter tags live in the handles.
    CMultiXYControl(const CRect& size, CBMControlListener* listener, int32_t baseTag, CBitmap* background = nullptr);
    ~CMultiXYControl() override;

    // Any thread: the first handle carrying partTag takes the value; dirty only when it changed.
    void setValueForTag(int32_t partTag, float partValue) override;
    // Every x, y and pressed tag >= 0 of the handles.
    std::set<int32_t> collectTags() const override;

    // Editor thread: a gesture on handle starts or ends (listener, focus, the frame's gestures).
    virtual void beginHandleEdit(CSliderHandle* handle);
    virtual void endHandleEdit(CSliderHandle* handle);
    // The handle before handle in the list; null for the first one or a stranger.
    virtual CSliderHandle* previousHandle(const CSliderHandle* handle) const;
    // Joins the handles that carry tagA and tagB with kind (0 removes the join).
    virtual void connect(int32_t tagA, int32_t tagB, int32_t kind);
    // The handle's place on the pad, in the parent's coordinates.
    virtual void getHandleRect(const CSliderHandle* handle, CRect& rect) const;
    virtual void getHandleCenter(const CSliderHandle* handle, CPoint& center) const;
    // The rectangle a handle moves in (here the view).
    virtual void getArea(CRect& area, const CSliderHandle* handle) const;
    virtual int32_t xTravel() const { return travelX; }
    virtual int32_t yTravel() const { return travelY; }
    // Pixel offsets of a handle's edge as values: x from the left, inverted y from the top.
    virtual float xFromPixel(const CSliderHandle* handle, int32_t px) const;
    virtual float yFromPixel(const CSliderHandle* handle, int32_t py) const;
    virtual void setHandleX(CSliderHandle* handle, float x);
    virtual void setHandleYInv(CSliderHandle* handle, float yInv);
    virtual void setHandlePressed(CSliderHandle* handle, float pressed);
    // Whether (x, y) lies in the handle's rectangle, all four edges included.
    virtual bool hitHandle(int32_t x, int32_t y, const CSliderHandle* handle) const;
    // The first handle in the list carrying partTag; null for none or a negative tag.
    virtual CSliderHandle* findHandle(int32_t partTag) const;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(const CPoint& where, int32_t buttons) override;
    CMouseEventResult onMouseMoved(const CPoint& where, int32_t buttons) override;
    CMouseEventResult onMouseUp(const CPoint& where, int32_t buttons) override;
    bool isTypeOf(const char* name) const override;
    // A gesture still open when the pad leaves its container (the editor closing mid-drag)
    // ends here, while the frame can still tell the host.
    bool removed(CViewContainer* parent) override;

    int32_t getHandleCount() const { return static_cast<int32_t>(handles.size()); }
    // Null outside 0 .. getHandleCount() - 1.
    CSliderHandle* getHandle(int32_t index) const;
    CSliderHandle* getActiveHandle() const { return activeHandle; }

protected:
    struct Connection {
        CSliderHandle* to;
        int32_t kind;
    };

    // Takes ownership; later handles lie on top.
    CSliderHandle* addHandle(std::unique_ptr<CSliderHandle> handle);
    // Replaces from's join to `to` with kind (0 only removes it).
    void connectHandles(CSliderHandle* from, CSliderHandle* to, int32_t kind);
    // The joins that start at from, in the order they were made.
    const std::vector<Connection>* connectionsFrom(const CSliderHandle* from) const;
    // The topmost handle hit at where, or null.
    CSliderHandle* handleAt(const CPoint& where) const;
    // Takes hold of handle for a drag starting at where (pressed value, grab offset, values).
    void grabHandle(CSliderHandle* handle, const CPoint& where);
    // A press arriving while a gesture is still open: its release was lost, so end it now.
    void endStaleGesture();
    // Reports (partTag, partValue) when partTag binds a parameter.
    void reportBound(int32_t partTag, float partValue);
    // The dragged handle's x and inverted y for the pointer at where (unclamped).
    float draggedX(const CPoint& where) const;
    float draggedYInv(const CPoint& where) const;
    // The clip narrowed to the view while the control draws; restored by the destructor.
    class ViewClip {
    public:
        ViewClip(CDrawContext* context, const CRect& view);
        ~ViewClip();
        ViewClip(const ViewClip&) = delete;
        ViewClip& operator=(const ViewClip&) = delete;

    private:
        CDrawContext* context;
        CRect saved;
    };

    int32_t padWidth;
    int32_t padHeight;
    int32_t travelX;
    int32_t travelY;
    int32_t grabX = 0;
    int32_t grabY = 0;
    int32_t lastX = 0;
    int32_t lastY = 0;
    // The press point and the handle's values then: along an axis the pointer has not left,
    // the handle keeps its exact value instead of snapping to the pixel under the pointer.
    CPoint pressPoint;
    float pressX = 0.0f;
    float pressYInv = 0.0f;
    CSliderHandle* activeHandle = nullptr;
    float dragX = 0.0f;
    float dragYInv = 0.0f;
    std::vector<std::unique_ptr<CSliderHandle>> handles;
    std::map<const CSliderHandle*, std::vector<Connection>> connections;
};
