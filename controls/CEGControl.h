// An envelope editor: a chain of breakpoint handles joined by curved segments, edited by
// dragging handles (times, levels) and by vertical drags that bend the segment below.
#pragma once

#include <memory>

#include "controls/CEGControlHandle.h"
#include "controls/CMultiXYControl.h"
#include "platform/gui/CColor.h"

class CEGControl : public CMultiXYControl {
public:
    // Handles whose x tag is greater than firstTag stay right of their predecessor.
    CEGControl(const CRect& size, CBMControlListener* listener, int32_t firstTag, const CColor& hatchColor,
               const CColor& backgroundColor, const CColor& curveColor);

    // Appends handle and joins the previous last handle to it (kind 1).
    virtual CEGControlHandle* appendHandle(std::unique_ptr<CEGControlHandle> handle);
    // Editor thread: the curve of kind != 0 from the centre of `from` to that of `to`, one
    // column at a time, with the hatch below it.
    virtual void drawSegment(CDrawContext* context, const CSliderHandle* from, const CSliderHandle* to,
                             int32_t kind);
    virtual int32_t handleXTravel(const CSliderHandle* handle) const;
    virtual int32_t handleYTravel(const CSliderHandle* handle) const;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(const CPoint& where, int32_t buttons) override;
    CMouseEventResult onMouseMoved(const CPoint& where, int32_t buttons) override;
    CMouseEventResult onMouseUp(const CPoint& where, int32_t buttons) override;
    bool isTypeOf(const char* name) const override;
    // The handles' tags plus every curve tag >= 0.
    std::set<int32_t> collectTags() const override;
    // With a handle: the gestures of its x and y tags; without: the active handle's curve tag.
    void beginHandleEdit(CSliderHandle* handle) override;
    void endHandleEdit(CSliderHandle* handle) override;
    void getArea(CRect& rect, const CSliderHandle* handle) const override;
    // x from the area's left edge; y as a level, 1 at the area's top.
    float xFromPixel(const CSliderHandle* handle, int32_t px) const override;
    float yFromPixel(const CSliderHandle* handle, int32_t py) const override;
    // The first handle is the envelope's fixed, undrawn origin: it is never grabbed.
    bool hitHandle(int32_t x, int32_t y, const CSliderHandle* handle) const override;
    // Also matches curve tags.
    CSliderHandle* findHandle(int32_t partTag) const override;

    bool isHandleDrag() const { return handleDrag; }

protected:
    // The segment start left of the pointer's x: the last handle, from the second on, whose
    // right edge does not lie right of x (the first handle when none).
    CSliderHandle* segmentStartAt(int32_t x) const;
    // The tags whose host gestures a drag of handle (or, without one, a bend) opens.
    std::vector<int32_t> gestureTags(const CSliderHandle* handle) const;
    // The background, and a guide line through every breakpoint but the origin.
    void drawBackgroundAndGuides(CDrawContext* context) const;
    // One column of a segment: the curve from the pen to point, the hatch from the area's
    // bottom up to it.
    void drawColumn(CDrawContext* context, const CPoint& point) const;
    // A handle drag to where: reports each bound axis whose value moved.
    void dragHandleTo(const CPoint& where);
    // A bend of the active handle's segment by a vertical motion of dy pixels.
    void bendSegment(float dy);
    static const CEGControlHandle* asEnvelopeHandle(const CSliderHandle* handle);

    CRect area;
    int32_t firstTag;
    bool handleDrag = false;
    CColor curveColor;
    CColor hatchColor;
    CColor backgroundColor;
};
