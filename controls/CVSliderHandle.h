// The pads' vector-drawn handle: a ring stroked inside its box.
#pragma once

#include "controls/CSliderHandle.h"
#include "platform/gui/CColor.h"

class CVSliderHandle : public CSliderHandle {
public:
    using CSliderHandle::CSliderHandle;

    // Strokes the ring over rect and leaves the context's colours and width as they were.
    void draw(CDrawContext* context, const CRect& rect) override;
    // Negative sizes count as 0.
    virtual void setWidth(int32_t size);
    virtual void setHeight(int32_t size);
    virtual void setSize(int32_t size);

protected:
    int32_t lineWidth = 2;
    CColor fillColor = kWhiteCColor;
    CColor frameColor = kWhiteCColor;
};
